// Shift-JIS conversion through iconv's "CP932", the code page the scenario
// files and the resource scripts are written in.
#include <iconv.h>

#include <array>
#include <bit>
#include <cerrno>
#include <unordered_set>

#include "shift_jis.h"

namespace kora {
namespace {

constexpr const char* kUnicodeName =
    std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";

// One converter per direction and thread: opening a converter costs far more
// than converting a line, and the translator converts line by line.
class Converter {
  public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter() {
        if (handle_ != reinterpret_cast<iconv_t>(-1)) iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of `in`; false on any byte or character it cannot convert.
    bool Convert(const char* in, size_t in_size, std::string& out) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) return false;
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        out.resize(in_size * 4 + 16);
        char* in_ptr = const_cast<char*>(in);
        size_t in_left = in_size;
        size_t used = 0;
        while (true) {
            char* out_ptr = out.data() + used;
            size_t out_left = out.size() - used;
            const size_t result = iconv(handle_, &in_ptr, &in_left, &out_ptr, &out_left);
            used = out.size() - out_left;
            if (result != static_cast<size_t>(-1)) break;
            if (errno != E2BIG) return false;
            out.resize(out.size() * 2);
        }
        char* out_ptr = out.data() + used;
        size_t out_left = out.size() - used;
        if (iconv(handle_, nullptr, nullptr, &out_ptr, &out_left) == static_cast<size_t>(-1))
            return false;
        used = out.size() - out_left;
        out.resize(used);
        return true;
    }

  private:
    iconv_t handle_;
};

Converter& Decoder() {
    thread_local Converter converter(kUnicodeName, "CP932");
    return converter;
}

Converter& Encoder() {
    thread_local Converter converter("CP932", kUnicodeName);
    return converter;
}

// Every character whose code ends in 0x5C is the backslash or the decoding of
// a double-byte code whose second byte is 0x5C; re-encoding filters out the
// duplicate codes whose preferred code is another one.
std::unordered_set<char32_t> BuildBackslashByteSet() {
    std::unordered_set<char32_t> set{U'\\'};
    auto lead_bytes = [] {
        std::string leads;
        for (int b = 0x81; b <= 0x9F; ++b) leads.push_back(static_cast<char>(b));
        for (int b = 0xE0; b <= 0xFC; ++b) leads.push_back(static_cast<char>(b));
        return leads;
    }();
    for (char lead : lead_bytes) {
        const char code[2] = {lead, '\x5C'};
        auto decoded = ShiftJisToUnicode(std::string_view(code, 2));
        if (!decoded || decoded->size() != 1) continue;
        auto encoded = UnicodeToShiftJis(*decoded);
        if (encoded && !encoded->empty() && encoded->back() == '\x5C') set.insert((*decoded)[0]);
    }
    return set;
}

}  // namespace

std::optional<std::u32string> ShiftJisToUnicode(std::string_view sjis) {
    if (sjis.empty()) return std::u32string();
    std::string bytes;
    if (!Decoder().Convert(sjis.data(), sjis.size(), bytes)) return std::nullopt;
    std::u32string text(bytes.size() / sizeof(char32_t), U'\0');
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(text.data()));
    return text;
}

std::optional<std::string> UnicodeToShiftJis(std::u32string_view text) {
    if (text.empty()) return std::string();
    std::string out;
    if (!Encoder().Convert(reinterpret_cast<const char*>(text.data()),
                           text.size() * sizeof(char32_t), out))
        return std::nullopt;
    return out;
}

bool ShiftJisCodeEndsInBackslashByte(char32_t c) {
    if (c < 0x80) return c == U'\\';
    static const std::unordered_set<char32_t> set = BuildBackslashByteSet();
    return set.count(c) != 0;
}

}  // namespace kora
