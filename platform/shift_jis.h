#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kora {

// Conversion between Shift-JIS (code page 932) and the internal text forms.
// Every function refuses rather than guesses: invalid input bytes or a
// character that code page 932 cannot hold give nullopt, never a "?".

std::optional<std::u32string> ShiftJisToUnicode(std::string_view sjis);
std::optional<std::string> UnicodeToShiftJis(std::u32string_view text);

std::optional<std::string> ShiftJisToUtf8(std::string_view sjis);
std::optional<std::string> Utf8ToShiftJis(std::string_view utf8);

std::optional<std::u32string> Utf8ToUnicode(std::string_view utf8);
std::string UnicodeToUtf8(std::u32string_view text);

// True when the character's code page 932 code ends in the byte 0x5C (the
// backslash itself, and double-byte characters such as ソ or 表). Characters
// without a code never qualify. Answered from a table, not by conversion.
bool ShiftJisCodeEndsInBackslashByte(char32_t c);

}  // namespace kora
