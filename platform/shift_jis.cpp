#include <bitset>

#include "platform/shift_jis.h"

namespace kora {
namespace {

// Every character whose code ends in 0x5C is the backslash or the decoding of
// a double-byte code whose second byte is 0x5C; re-encoding filters out the
// duplicate codes whose preferred code is another one. Code page 932 has no character beyond the
// Basic Multilingual Plane, so one bit per BMP character answers the test without a hash lookup per
// character.
using BackslashByteSet = std::bitset<0x10000>;

BackslashByteSet BuildBackslashByteSet() {
    BackslashByteSet set;
    set.set(U'\\');
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;  // not a lead byte
        const char code[2] = {static_cast<char>(lead), '\x5C'};
        auto decoded = ShiftJisToUnicode(std::string_view(code, 2));
        if (!decoded || decoded->size() != 1) continue;
        auto encoded = UnicodeToShiftJis(*decoded);
        const char32_t c = (*decoded)[0];
        if (encoded && !encoded->empty() && encoded->back() == '\x5C' && c < set.size()) set.set(c);
    }
    return set;
}

}  // namespace

bool ShiftJisCodeEndsInBackslashByte(char32_t c) {
    if (c < 0x80) return c == U'\\';
    static const BackslashByteSet set = BuildBackslashByteSet();
    return c < set.size() && set.test(c);
}

}  // namespace kora
