#pragma once

#include <string>
#include <string_view>

namespace kora {

// The resource compiler reads the byte 0x5C inside a quoted string as an
// escape, and that byte is also the second byte of many double-byte
// characters (ソ, 表, 能...). Writing a backslash after every character whose
// code ends in 0x5C makes each such character, and each backslash, arrive
// unchanged.
std::u32string EscapeBackslashBytes(std::u32string_view text);
// The same for UTF-8 text; text that is not valid UTF-8 comes back unchanged.
std::string EscapeBackslashBytes(std::string_view utf8);

// Undoes EscapeBackslashBytes: the text as the author wrote it.
std::u32string UnescapeBackslashBytes(std::u32string_view escaped);

}  // namespace kora
