/*
 * Converts text between UTF-8 and UTF-32, refusing malformed UTF-8, and between Shift_JIS and
 * UTF-8 by way of UTF-32 through ShiftJisToUnicode and UnicodeToShiftJis.
 */
#include "platform/shift_jis.h"

namespace kora {

std::optional<std::u32string> Utf8ToUnicode(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t c = 0;
        // The lead byte gives the count of continuation bytes and its payload bits: 0xxxxxxx,
        // 110xxxxx, 1110xxxx or 11110xxx; any other lead byte, a stray continuation byte included,
        // makes the whole text invalid.
        if (b0 < 0x80) {
            c = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1;
            c = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2;
            c = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3;
            c = b0 & 0x07;
        } else {
            return std::nullopt;
        }
        // A sequence cut off by the end of the text is refused rather than read past it.
        if (i + extra >= utf8.size()) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(utf8[i + k]);
            if ((b & 0xC0) != 0x80) return std::nullopt;
            // Each continuation byte adds six bits; C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            c = (c << 6) | (b & 0x3F);
        }
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // Overlong forms, values past U+10FFFF and surrogate halves are refused; C0 80 decodes to
        // 0 with one extra byte, below its minimum 0x80.
        if (c < kMinimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

std::string UnicodeToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::optional<std::string> ShiftJisToUtf8(std::string_view sjis) {
    auto text = ShiftJisToUnicode(sjis);
    if (!text) return std::nullopt;
    return UnicodeToUtf8(*text);
}

std::optional<std::string> Utf8ToShiftJis(std::string_view utf8) {
    auto text = Utf8ToUnicode(utf8);
    if (!text) return std::nullopt;
    return UnicodeToShiftJis(*text);
}

}  // namespace kora
