#include "argument_split.h"
#include "text_case.h"
#include "translator.h"

namespace kora {

std::u32string RawArgument(std::u32string_view tail, int n, ArgumentSpan* span) {
    bool quoted = false;
    int argument = 0;
    std::u32string collected;
    size_t begin = std::u32string_view::npos;
    size_t end = tail.size();
    for (size_t i = 0; i < tail.size(); ++i) {
        const char32_t c = tail[i];
        if (c == U'"') quoted = !quoted;
        const bool separator = c == U' ' || c == U',';
        if (separator && !quoted) ++argument;
        if (argument > n) {  // the argument number never goes back
            end = i;
            break;
        }
        if (argument == n && (c == U'"' || quoted || !separator)) {
            if (begin == std::u32string_view::npos) begin = i;
            if (c != U'"') collected.push_back(c);
        }
    }
    if (span) {
        if (begin == std::u32string_view::npos) begin = end;
        *span = ArgumentSpan{begin, end};
    }
    return collected;
}

std::u32string Translator::GetArgument(std::u32string_view tail, int16_t n) const {
    return SubstituteDefinitions(RawArgument(tail, n));
}

// Follows definitions forwards in table order: entry j replaces the text when
// its name matches, and the next comparison starts at entry j + 1. Names are
// unique without regard to case, so one lookup finds the only candidate.
std::u32string Translator::SubstituteDefinitions(std::u32string text) const {
    int32_t next_entry = 1;
    while (true) {
        auto found = define_index_.find(FoldCase(text));
        if (found == define_index_.end() || found->second < next_entry) return text;
        text = DefineTable[found->second].Value;
        next_entry = found->second + 1;
    }
}

bool Translator::CheckArgumentCount(std::u32string_view tail, int16_t n) const {
    if (n < 0) return true;
    return !GetArgument(tail, n).empty();
}

int16_t Translator::AddDefine(std::u32string_view line) {
    std::u32string name = GetArgument(line, 1);
    std::u32string value = GetArgument(line, 2);
    if (NextDefine == 0) NextDefine = 1;
    std::u32string folded = FoldCase(name);
    auto found = define_index_.find(folded);
    if (found != define_index_.end() || NextDefine > kMaxDefinitions) {
        ErrorRisen = kDefinitionRefused;
        return found != define_index_.end() ? static_cast<int16_t>(found->second) : -1;
    }
    const int32_t index = NextDefine;
    DefineTable.resize(index + 1);
    DefineTable[index] = DefineEntry{std::move(name), std::move(value)};
    define_index_.emplace(std::move(folded), index);
    ++NextDefine;
    return static_cast<int16_t>(index);
}

}  // namespace kora
