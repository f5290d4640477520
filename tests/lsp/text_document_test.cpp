// Positions are UTF-16 code units (a character outside the BMP counts two);
// the text is UTF-8 and lines end at LF, CR LF or CR.

#include <gtest/gtest.h>

#include "lsp/text_document.h"

namespace kora::lsp {
namespace {

TEST(TextDocumentTest, LinesEndAtEveryKindOfLineEnd) {
    const TextDocument text("a\r\nb\rc\nd");
    ASSERT_EQ(text.LineCount(), 4);
    EXPECT_EQ(text.Line(0), "a");
    EXPECT_EQ(text.Line(1), "b");
    EXPECT_EQ(text.Line(2), "c");
    EXPECT_EQ(text.Line(3), "d");
}

TEST(TextDocumentTest, PositionsCountUtf16Units) {
    // "😀" is outside the BMP: two units, one code point.
    const TextDocument text("x\n丘😀a\n");
    struct Case {
        Position position;
        size_t offset;
    };
    for (const Case c : {Case{{1, 0}, 2}, Case{{1, 1}, 5}, Case{{1, 3}, 9}, Case{{1, 4}, 10},
                         Case{{1, 99}, 10}, Case{{9, 0}, 11}}) {
        EXPECT_EQ(text.Offset(c.position), c.offset)
            << c.position.Line << ":" << c.position.Character;
    }
    EXPECT_EQ(text.Utf16Column(1, 2), 3);      // before "a"
    EXPECT_EQ(text.CodePointColumn(1, 3), 2);  // the same place
}

TEST(TextDocumentTest, IncrementalChangesReplaceTheirRange) {
    TextDocument text("#JUMP 丘\n:丘\n");
    text.Replace({{0, 6}, {0, 7}}, "海");
    text.Replace({{1, 1}, {1, 2}}, "海\n本文");
    EXPECT_EQ(text.Text(), "#JUMP 海\n:海\n本文\n");
    EXPECT_EQ(text.LineCount(), 4);
    text.Replace({{2, 0}, {4, 0}}, "");
    EXPECT_EQ(text.Text(), "#JUMP 海\n:海\n");
}

}  // namespace
}  // namespace kora::lsp
