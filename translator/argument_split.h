#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// The arguments of a command's tail in one pass, each as RawArgument gives
// it: its text as written and its span. count: the first count of them (those
// past the last are empty, at the tail's end); npos: every one.
struct SplitArgument {
    std::string Text;
    ArgumentSpan Span;
};

inline std::vector<SplitArgument> SplitArguments(std::string_view tail,
                                                 size_t count = std::string_view::npos) {
    constexpr size_t kNone = std::string_view::npos;
    if (count == 0) return {};
    std::vector<SplitArgument> arguments;
    arguments.reserve(count == kNone ? 8 : count);
    arguments.push_back(SplitArgument{{}, {kNone, tail.size()}});
    bool quoted = false;
    for (size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i];
        if (c == '"') quoted = !quoted;
        if ((c == ' ' || c == ',') && !quoted) {
            arguments.back().Span.End = i;
            if (arguments.size() == count) break;
            arguments.push_back(SplitArgument{{}, {kNone, tail.size()}});
            continue;
        }
        SplitArgument& argument = arguments.back();
        if (argument.Span.Begin == kNone) argument.Span.Begin = i;
        if (c != '"') argument.Text.push_back(c);
    }
    if (count != kNone) arguments.resize(count, SplitArgument{{}, {kNone, tail.size()}});
    for (SplitArgument& argument : arguments)
        if (argument.Span.Begin == kNone) argument.Span.Begin = argument.Span.End;
    return arguments;
}

}  // namespace kora
