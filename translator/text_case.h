#pragma once

#include <string>
#include <string_view>

namespace kora {

// Upper-cases the letters that have a case in Shift-JIS: ASCII, the full-width
// Latin letters, Greek and Cyrillic. Labels, definition names and image file
// names are compared after this folding on both sides.
char32_t FoldCase(char32_t c);
std::u32string FoldCase(std::u32string_view text);
bool EqualIgnoringCase(std::u32string_view a, std::u32string_view b);

}  // namespace kora
