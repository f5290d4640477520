// Shift-JIS conversion through iconv's "CP932", the code page the scenario
// files and the resource scripts are written in.
#include <iconv.h>

#include <array>
#include <bit>
#include <cerrno>

#include "platform/shift_jis.h"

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

}  // namespace kora
