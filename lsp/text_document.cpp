/*
 * Keeps a UTF-8 text together with the byte offsets where its lines begin. It converts between LSP
 * positions (UTF-16 units), byte offsets and code point columns. Replace edits the text and
 * rescans only the lines the edit touched, moving the later starts by the change in size. It then
 * reports the rewritten lines as a LineChange, which mirrors use to follow along.
 */
#include "lsp/text_document.h"

#include <algorithm>
#include <cstddef>

namespace kora::lsp {

// Lead bytes F0–F7 start four bytes, E0–EF three and C0–DF two. ASCII, continuation bytes and
// F8–FF count as one, so a broken sequence still advances.
int Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

namespace {

// Appends where each line after the first begins in text[from, stop); a line
// ending that runs past stop is read whole.
void AppendLineStarts(std::string_view text, size_t from, size_t stop,
                      std::vector<size_t>& starts) {
    for (size_t i = from; i < stop; ++i) {
        const char c = text[i];
        if (c == '\n') {
            starts.push_back(i + 1);
        } else if (c == '\r') {
            // CR LF is a single ending, so the LF is skipped and the next line starts after it. A
            // CR at the last byte of the range still looks at the byte past stop.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            starts.push_back(i + 1);
        }
    }
}

}  // namespace

std::vector<size_t> LineStarts(std::string_view text) {
    std::vector<size_t> starts{0};
    AppendLineStarts(text, 0, text.size(), starts);
    return starts;
}

TextDocument::TextDocument(std::string text)
    : text_(std::move(text)), line_starts_(LineStarts(text_)) {}

size_t TextDocument::LineStart(int32_t line) const {
    if (line < 0) return 0;
    return line < LineCount() ? line_starts_[line] : text_.size();
}

int32_t TextDocument::LineAt(size_t offset) const {
    const auto after = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
    return static_cast<int32_t>(after - line_starts_.begin()) - 1;
}

std::string_view TextDocument::Line(int32_t line) const {
    if (line < 0 || line >= LineCount()) return {};
    const size_t start = line_starts_[line];
    size_t end = line + 1 < LineCount() ? line_starts_[line + 1] : text_.size();
    while (end > start && (text_[end - 1] == '\n' || text_[end - 1] == '\r')) --end;
    return std::string_view(text_).substr(start, end - start);
}

size_t TextDocument::Offset(Position position) const {
    if (position.Line < 0) return 0;
    if (position.Line >= LineCount()) return text_.size();
    const std::string_view line = Line(position.Line);
    const size_t start = line_starts_[position.Line];
    int32_t units = 0;
    size_t i = 0;
    while (i < line.size() && units < position.Character) {
        const int length = Utf8SequenceLength(static_cast<unsigned char>(line[i]));
        // A four-byte sequence lies outside the BMP and takes two UTF-16 units. A position between
        // those two units lands after the character.
        units += length == 4 ? 2 : 1;
        i = std::min(line.size(), i + length);
    }
    return start + i;
}

LineChange TextDocument::Replace(Range range, std::string_view text) {
    size_t start = Offset(range.Start), end = Offset(range.End);
    if (end < start) std::swap(start, end);
    // Both ends lie within a line's text, never inside its ending, so the
    // line that holds the end keeps its ending. The line before the start is
    // read again too: a CR at its end and an LF put after it become one
    // ending.
    const int32_t first = std::max(0, LineAt(start) - 1);
    const int32_t last = LineAt(end);
    const int32_t old_count = LineCount();
    const ptrdiff_t growth =
        static_cast<ptrdiff_t>(text.size()) - static_cast<ptrdiff_t>(end - start);
    text_.replace(start, end - start, text);

    const bool to_end = last + 1 >= old_count;
    // The kept lines begin at their old starts moved by growth, and the rescan stops there.
    const size_t stop = to_end ? text_.size() : line_starts_[last + 1] + growth;
    std::vector<size_t> fresh{line_starts_[first]};
    AppendLineStarts(text_, fresh.front(), stop, fresh);
    if (!to_end) {
        // The rewritten lines end where the kept ones begin.
        if (fresh.back() != stop) {
            line_starts_ = LineStarts(text_);
            return LineChange{0, old_count, LineCount()};
        }
        fresh.pop_back();
    }
    std::vector<size_t> starts;
    starts.reserve(line_starts_.size() - (last + 1 - first) + fresh.size());
    starts.insert(starts.end(), line_starts_.begin(), line_starts_.begin() + first);
    starts.insert(starts.end(), fresh.begin(), fresh.end());
    if (!to_end)
        for (auto it = line_starts_.begin() + last + 1; it != line_starts_.end(); ++it)
            starts.push_back(*it + growth);
    line_starts_ = std::move(starts);
    return LineChange{first, last - first + 1, static_cast<int32_t>(fresh.size())};
}

int32_t TextDocument::Utf16Column(int32_t line, int32_t code_point_column) const {
    const std::string_view text = Line(line);
    int32_t units = 0;
    size_t i = 0;
    for (int32_t c = 0; c < code_point_column && i < text.size(); ++c) {
        const int length = Utf8SequenceLength(static_cast<unsigned char>(text[i]));
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

int32_t TextDocument::CodePointColumn(int32_t line, int32_t utf16_column) const {
    const std::string_view text = Line(line);
    int32_t units = 0, column = 0;
    size_t i = 0;
    while (i < text.size() && units < utf16_column) {
        const int length = Utf8SequenceLength(static_cast<unsigned char>(text[i]));
        units += length == 4 ? 2 : 1;
        i += length;
        ++column;
    }
    return column;
}

Position TextDocument::End() const {
    const int32_t last = LineCount() - 1;
    // A column of 1 << 30 runs past any line, so the result is the last line's full length in
    // UTF-16 units.
    return Position{last, Utf16Column(last, 1 << 30)};
}

}  // namespace kora::lsp
