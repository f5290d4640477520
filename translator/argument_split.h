#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kora {

// Where an argument stands in a command's tail: the first and one past the
// last character that belong to it, its quotes included.
struct ArgumentSpan {
    size_t Begin = 0;
    size_t End = 0;
};

// Argument n (from 0) of a command's tail, as written. Arguments are
// separated by blanks and commas outside double quotes; each separator
// counts, so two blanks leave an empty argument between them. The quotes
// themselves are not part of the text.
std::u32string RawArgument(std::u32string_view tail, int n, ArgumentSpan* span = nullptr);

}  // namespace kora
