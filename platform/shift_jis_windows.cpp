// Shift-JIS conversion through the system's code page 932 tables.
#include <windows.h>

#include "platform/shift_jis.h"

namespace kora {
namespace {

constexpr UINT kCodePage = 932;

// Turns code points into UTF-16 for the Windows calls; a character above U+FFFF becomes a
// surrogate pair, e.g. U+1F600 minus 0x10000 is 0xF600, giving 0xD83D and 0xDE00.
std::optional<std::wstring> ToWide(std::u32string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (char32_t c : text) {
        // A surrogate code point on its own is not a character, so the text is refused.
        if (c >= 0xD800 && c <= 0xDFFF) return std::nullopt;
        if (c < 0x10000) {
            wide.push_back(static_cast<wchar_t>(c));
        } else {
            c -= 0x10000;
            wide.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
            wide.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
        }
    }
    return wide;
}

// Joins a high surrogate with the unit after it into one code point; a high surrogate at the very
// end is kept as it is.
std::u32string FromWide(const std::wstring& wide) {
    std::u32string text;
    text.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        char32_t c = wide[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        }
        text.push_back(c);
    }
    return text;
}

}  // namespace

std::optional<std::u32string> ShiftJisToUnicode(std::string_view sjis) {
    if (sjis.empty()) return std::u32string();
    // MB_ERR_INVALID_CHARS makes an invalid byte sequence fail, so a size of zero means refusal
    // rather than a replacement character.
    const int size = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, sjis.data(),
                                         static_cast<int>(sjis.size()), nullptr, 0);
    if (size <= 0) return std::nullopt;
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, sjis.data(), static_cast<int>(sjis.size()),
                        wide.data(), size);
    return FromWide(wide);
}

std::optional<std::string> UnicodeToShiftJis(std::u32string_view text) {
    if (text.empty()) return std::string();
    auto wide = ToWide(text);
    if (!wide) return std::nullopt;
    // WC_NO_BEST_FIT_CHARS stops a look-alike character from standing in, and used_default reports
    // a character that code page 932 lacks; either one refuses the text.
    BOOL used_default = FALSE;
    const int size =
        WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide->data(),
                            static_cast<int>(wide->size()), nullptr, 0, nullptr, &used_default);
    if (size <= 0 || used_default) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    // The second call fills the buffer that the first call sized.
    WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide->data(),
                        static_cast<int>(wide->size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

}  // namespace kora
