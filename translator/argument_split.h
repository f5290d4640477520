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
// themselves are not part of the text. Works on characters and on Shift-JIS
// bytes alike: blanks, commas and double quotes never occur inside a
// double-byte character.
template <typename Char>
std::basic_string<Char> RawArgument(std::basic_string_view<Char> tail, int n,
                                    ArgumentSpan* span = nullptr) {
    bool quoted = false;
    int argument = 0;
    std::basic_string<Char> collected;
    size_t begin = std::basic_string_view<Char>::npos;
    size_t end = tail.size();
    for (size_t i = 0; i < tail.size(); ++i) {
        const Char c = tail[i];
        if (c == Char('"')) quoted = !quoted;
        const bool separator = c == Char(' ') || c == Char(',');
        if (separator && !quoted) ++argument;
        if (argument > n) {  // the argument number never goes back
            end = i;
            break;
        }
        if (argument == n && (c == Char('"') || quoted || !separator)) {
            if (begin == std::basic_string_view<Char>::npos) begin = i;
            if (c != Char('"')) collected.push_back(c);
        }
    }
    if (span) {
        if (begin == std::basic_string_view<Char>::npos) begin = end;
        *span = ArgumentSpan{begin, end};
    }
    return collected;
}

inline std::u32string RawArgument(std::u32string_view tail, int n, ArgumentSpan* span = nullptr) {
    return RawArgument<char32_t>(tail, n, span);
}

inline std::string RawArgument(std::string_view tail, int n, ArgumentSpan* span = nullptr) {
    return RawArgument<char>(tail, n, span);
}

}  // namespace kora
