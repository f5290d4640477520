#include <unordered_set>

#include "shift_jis.h"

namespace kora {
namespace {

// Every character whose code ends in 0x5C is the backslash or the decoding of
// a double-byte code whose second byte is 0x5C; re-encoding filters out the
// duplicate codes whose preferred code is another one.
std::unordered_set<char32_t> BuildBackslashByteSet() {
    std::unordered_set<char32_t> set{U'\\'};
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;  // not a lead byte
        const char code[2] = {static_cast<char>(lead), '\x5C'};
        auto decoded = ShiftJisToUnicode(std::string_view(code, 2));
        if (!decoded || decoded->size() != 1) continue;
        auto encoded = UnicodeToShiftJis(*decoded);
        if (encoded && !encoded->empty() && encoded->back() == '\x5C') set.insert((*decoded)[0]);
    }
    return set;
}

}  // namespace

bool ShiftJisCodeEndsInBackslashByte(char32_t c) {
    if (c < 0x80) return c == U'\\';
    static const std::unordered_set<char32_t> set = BuildBackslashByteSet();
    return set.count(c) != 0;
}

}  // namespace kora
