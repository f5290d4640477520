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

// Which lines an edit rewrote: from First, OldCount lines of the text before
// it became NewCount lines (each with its ending); the lines after them kept
// their text.
struct LineChange {
    int32_t First = 0;
    int32_t OldCount = 0;
    int32_t NewCount = 0;
};

// Where the lines of a text begin (the first at 0). A text that ends with a
// line ending has an empty last line.
std::vector<size_t> LineStarts(std::string_view text);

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
    // The byte offset where a line begins; the text's size past the last.
    size_t LineStart(int32_t line) const;
    // Replaces the text between two positions (an incremental change). Only
    // the lines the edit touched are looked through again; the starts of
    // those after it move by the change in size.
    LineChange Replace(Range range, std::string_view text);

    // UTF-16 offset within a line of the character counted from 0 in code
    // points (the columns the findings give, minus one).
    int32_t Utf16Column(int32_t line, int32_t code_point_column) const;
    // The code point column of a UTF-16 offset within a line.
    int32_t CodePointColumn(int32_t line, int32_t utf16_column) const;
    // The end of the text as a position.
    Position End() const;

  private:
    // The line that holds a byte offset.
    int32_t LineAt(size_t offset) const;
    std::string text_;
    std::vector<size_t> line_starts_{0};
};

// The length of the UTF-8 sequence a lead byte starts (1 for a stray byte).
int Utf8SequenceLength(unsigned char lead);

}  // namespace kora::lsp
