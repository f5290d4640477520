#include "shift_jis.h"
#include "text_case.h"
#include "translator.h"

namespace kora {
namespace {

// Replaces every bracketed name that matches a definition by "[" value "]".
// Each "[" is judged on its own; inserted values are never scanned again.
std::u32string SubstituteBrackets(const std::u32string& text,
                                  const std::vector<DefineEntry>& defines,
                                  const std::unordered_map<std::u32string, int32_t>& index) {
    if (text.find(U'[') == std::u32string::npos || index.empty()) return text;
    // next_close[i]: position of the first "]" at or after i.
    std::vector<size_t> next_close(text.size() + 1, std::u32string::npos);
    for (size_t i = text.size(); i-- > 0;) next_close[i] = text[i] == U']' ? i : next_close[i + 1];

    std::u32string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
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

}  // namespace

// Cuts the line into items of the writing mode's width. A character whose
// code ends in 0x5C and the backslash escaping put after it stay together:
// an item ending between them would end in an escape that swallows its quote.
ItemRun Translator::TranslateTextLine(std::u32string_view line) const {
    const size_t width = settings_.IsVertical ? 40 : 46;
    ItemRun run;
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
        run.AppendItem(line.substr(start, end - start));
        start = end;
        if (line.empty()) break;
        host_.Yield();
    }
    run.Text = SubstituteBrackets(run.Text, DefineTable, define_index_);
    return run;
}

}  // namespace kora
