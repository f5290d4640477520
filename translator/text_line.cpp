#include "shift_jis.h"
#include "text_case.h"
#include "translator.h"

namespace kora {
namespace {

// Replaces every bracketed name that matches a definition by "[" value "]".
// Each "[" is judged on its own; inserted values are never scanned again.
// Stops growing the text past limit characters; the caller tells that apart
// by the size.
std::u32string SubstituteBrackets(const std::u32string& text,
                                  const std::vector<DefineEntry>& defines,
                                  const std::unordered_map<std::u32string, int32_t>& index,
                                  size_t limit) {
    if (text.find(U'[') == std::u32string::npos || index.empty()) return text;
    // next_close[i]: position of the first "]" at or after i.
    std::vector<size_t> next_close(text.size() + 1, std::u32string::npos);
    for (size_t i = text.size(); i-- > 0;) next_close[i] = text[i] == U']' ? i : next_close[i + 1];

    std::u32string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (result.size() > limit) return result;
        const char32_t c = text[i];
        if (c == U'[' && next_close[i + 1] != std::u32string::npos) {
            const size_t close = next_close[i + 1];
            auto found =
                index.find(FoldCase(std::u32string_view(text).substr(i + 1, close - i - 1)));
            if (found != index.end()) {
                result.push_back(U'[');
                result += defines[found->second].Value;
                result.push_back(U']');
                i = close + 1;
                continue;
            }
        }
        result.push_back(c);
        ++i;
    }
    return result;
}

// An item's text inside its double quotes: a double quote of the story is
// written as \", which the resource compiler reads back as the quote.
std::u32string QuoteEscaped(std::u32string_view item) {
    if (item.find(U'"') == std::u32string_view::npos) return std::u32string(item);
    std::u32string escaped;
    escaped.reserve(item.size() + 2);
    for (char32_t c : item) {
        if (c == U'"') escaped.push_back(U'\\');
        escaped.push_back(c);
    }
    return escaped;
}

}  // namespace

// Cuts the line into items of the writing mode's width. A character whose
// code ends in 0x5C and the backslash escaping put after it stay together:
// an item ending between them would end in an escape that swallows its quote.
std::vector<size_t> Translator::ItemEnds(std::u32string_view line) const {
    const size_t width = settings_.IsVertical ? 40 : 46;
    std::vector<size_t> ends;
    size_t start = 0;
    while (start < line.size() || (start == 0 && line.empty())) {
        size_t end = std::min(start + width, line.size());
        // Find whether the last character taken opens an escape pair.
        if (end < line.size() && line[end] == U'\\') {
            size_t k = start;
            while (k < end) {
                if (ShiftJisCodeEndsInBackslashByte(line[k]) && k + 1 < line.size() &&
                    line[k + 1] == U'\\') {
                    if (k + 1 == end) {
                        ++end;
                        break;
                    }
                    k += 2;
                } else {
                    ++k;
                }
            }
        }
        ends.push_back(end);
        start = end;
        if (line.empty()) break;
    }
    return ends;
}

ItemRun Translator::TextItems(std::u32string_view line, const std::vector<size_t>& ends,
                              size_t first, size_t last) const {
    ItemRun run;
    size_t start = first == 0 ? 0 : ends[first - 1];
    for (size_t i = first; i < last; ++i) {
        run.AppendItem(QuoteEscaped(line.substr(start, ends[i] - start)));
        start = ends[i];
        host_.Yield();
    }
    run.Text = SubstituteBrackets(run.Text, DefineTable, define_index_, kLineCharacterLimit);
    return run;
}

ItemRun Translator::TranslateTextLine(std::u32string_view line) const {
    const std::vector<size_t> ends = ItemEnds(line);
    return TextItems(line, ends, 0, ends.size());
}

// A line of more items than a scene holds continues in scenes split off
// automatically, as a long scene of many lines does.
void Translator::AddTextLine(std::u32string_view line, int32_t line_number) {
    const std::vector<size_t> ends = ItemEnds(line);
    size_t characters = 0;
    for (size_t first = 0; first < ends.size(); first += kSceneItemLimit) {
        const size_t last = std::min(ends.size(), first + static_cast<size_t>(kSceneItemLimit));
        const ItemRun run = TextItems(line, ends, first, last);
        characters += run.Text.size();
        if (characters > kLineCharacterLimit) {
            ErrorRisen = kLineTooLong;
            AddFinding(Severity::kError, "E-line-too-long", {line_number, 0, 0},
                       ErrorText(kLineTooLong), {}, kLineTooLong);
            return;
        }
        AddRunToScene(run, line_number);
    }
}

}  // namespace kora
