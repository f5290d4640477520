#include "lsp/text_document.h"

#include <algorithm>

namespace kora::lsp {

int Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

TextDocument::TextDocument(std::string text) : text_(std::move(text)) {
    IndexLines();
}

void TextDocument::IndexLines() {
    line_starts_.assign(1, 0);
    const char* data = text_.data();
    const size_t size = text_.size();
    for (size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\n') {
            line_starts_.push_back(i + 1);
        } else if (c == '\r') {
            if (i + 1 < size && data[i + 1] == '\n') ++i;
            line_starts_.push_back(i + 1);
        }
    }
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
        units += length == 4 ? 2 : 1;
        i = std::min(line.size(), i + length);
    }
    return start + i;
}

void TextDocument::Replace(Range range, std::string_view text) {
    size_t start = Offset(range.Start), end = Offset(range.End);
    if (end < start) std::swap(start, end);
    text_.replace(start, end - start, text);
    IndexLines();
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
    return Position{last, Utf16Column(last, 1 << 30)};
}

}  // namespace kora::lsp
