/*
 * Checks that EscapeBackslashBytes adds a backslash after each character whose Shift-JIS code ends
 * in byte 5C, leaving other characters alone, and that UnescapeBackslashBytes undoes it.
 */
#include <gtest/gtest.h>

#include "translator/escaping.h"

namespace kora {
namespace {

TEST(EscapeBackslashBytes, WritesABackslashAfterEveryCharacterEndingInByte5C) {
    const struct {
        std::u32string input, expected;
    } cases[] = {
        {U"", U""},
        {U"\\", U"\\\\"},
        {U"a\\b", U"a\\\\b"},
        {U"ソフト", U"ソ\\フト"},
        {U"十表能予", U"十\\表\\能\\予\\"},
        {U"ｿ abc あいう", U"ｿ abc あいう"},  // half-width katakana never qualify
        {U"\\\\", U"\\\\\\\\"},              // not idempotent
        {U"😀", U"😀"},                        // no Shift-JIS code: never qualifies
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeBackslashBytes(c.input), c.expected);
}

TEST(EscapeBackslashBytes, UnescapingRestoresTheAuthorsText) {
    // The round trip holds for an empty text and for text that already has backslashes.
    for (std::u32string text : {U"ソフト.bmp", U"a\\b", U"表\\\\", U""})
        EXPECT_EQ(UnescapeBackslashBytes(EscapeBackslashBytes(text)), text);
}

}  // namespace
}  // namespace kora
