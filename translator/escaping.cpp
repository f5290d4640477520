/*
 * Adds and removes the backslash that follows each character whose Shift-JIS code ends in byte
 * 0x5C; the UTF-8 form decodes, escapes and re-encodes.
 */
#include "translator/escaping.h"

#include "platform/shift_jis.h"

namespace kora {

std::u32string EscapeBackslashBytes(std::u32string_view text) {
    std::u32string result;
    result.reserve(text.size() + text.size() / 8);
    for (char32_t c : text) {
        result.push_back(c);
        if (ShiftJisCodeEndsInBackslashByte(c)) result.push_back(U'\\');
    }
    return result;
}

std::string EscapeBackslashBytes(std::string_view utf8) {
    auto text = Utf8ToUnicode(utf8);
    if (!text) return std::string(utf8);
    return UnicodeToUtf8(EscapeBackslashBytes(*text));
}

std::u32string UnescapeBackslashBytes(std::u32string_view escaped) {
    std::u32string result;
    result.reserve(escaped.size());
    for (size_t i = 0; i < escaped.size(); ++i) {
        result.push_back(escaped[i]);
        // A backslash is skipped only when it directly follows such a character; any other
        // backslash stays, and so does such a character when it comes last.
        if (ShiftJisCodeEndsInBackslashByte(escaped[i]) && i + 1 < escaped.size() &&
            escaped[i + 1] == U'\\')
            ++i;
    }
    return result;
}

}  // namespace kora
