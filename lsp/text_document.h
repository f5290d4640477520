#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kora::lsp {

// A place in an editor's text: a line from 0 and an offset in UTF-16 code
// units within it (a character outside the BMP counts two).
struct Position {
    int32_t Line = 0;
    int32_t Character = 0;
};

struct Range {
    Position Start;
    Position End;
};

// An open document's text (UTF-8) with where its lines begin. Lines end at
// LF, CR LF or a lone CR, as the editors count them.
class TextDocument {
  public:
    TextDocument() = default;
    explicit TextDocument(std::string text);

    const std::string& Text() const { return text_; }
    int32_t LineCount() const { return static_cast<int32_t>(line_starts_.size()); }
    // The line's text without its ending.
    std::string_view Line(int32_t line) const;

    // The byte offset of a position; a position past the end of its line
    // stands at the line's end, one past the last line at the text's end.
    size_t Offset(Position position) const;
    // Replaces the text between two positions (an incremental change).
    void Replace(Range range, std::string_view text);

    // UTF-16 offset within a line of the character counted from 0 in code
    // points (the columns the findings give, minus one).
    int32_t Utf16Column(int32_t line, int32_t code_point_column) const;
    // The code point column of a UTF-16 offset within a line.
    int32_t CodePointColumn(int32_t line, int32_t utf16_column) const;
    // The end of the text as a position.
    Position End() const;

  private:
    void IndexLines();
    std::string text_;
    std::vector<size_t> line_starts_{0};
};

// The length of the UTF-8 sequence a lead byte starts (1 for a stray byte).
int Utf8SequenceLength(unsigned char lead);

}  // namespace kora::lsp
