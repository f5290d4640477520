// How the script reader reads strings, numbers and statements: the bytes
// each construct produces and the errors, with their lines.
#include <gtest/gtest.h>

#include "tests/tools/fake_script_host.h"

namespace kora::tools_test {
namespace {

// The string-table bytes of a one-item table, so a test can look at one
// string literal's bytes.
std::string ItemBytes(std::string_view literal_body, bool japanese = true) {
    // The prefix is empty, so the table is one 00, a two-byte count, the item and its 00.
    const std::string script = "STRINGTABLE ID 1 \"\" \"" + std::string(literal_body) + "\"\r\n";
    Compiled compiled = Compile(script, japanese);
    // An error returns readable text in place of bytes, so the comparison shows the message
    // instead of just failing.
    if (!compiled.status.IsOk()) return "error: " + compiled.status.GetError().message;
    const std::string data = compiled.host.Data("tSTL", 1);
    // prefix 00, count 00 01, the item, its 00
    return data.substr(3, data.size() - 4);
}

struct EscapeCase {
    const char* body;
    const char* expected;
};

TEST(StringLiteral, EscapesAreReadByteByByteAlsoWithFj) {
    // Our scripts double a 0x5C that ends a Shift-JIS character (ソ is
    // 83 5C 5C), so a backslash always starts an escape.
    const EscapeCase cases[] = {
        {"\x83\x5C\x5C", "83 5C"},
        {"\x83\x5C\x5Cn", "83 5C 6E"},
        {"\x83\x5C\x5C\x5Cn", "83 5C 0A"},
        {"\x83\x5C\x5C\x41", "83 5C 41"},
        {"\x83\x5C\x5C\x83\x41", "83 5C 83 41"},
        {"\x83\x5C\x5C\x30\x41", "83 5C 30 41"},
        {"\x83\x5C\x5Cx41B", "83 5C 78 34 31 42"},
        {"\\a\\b\\f\\n\\r\\t\\v\\e\\z", "07 08 0C 0A 0D 09 0B 1B 1A"},
        {"a\\_b", "61 62"},
        {"\\1234", "53 34"},
        {"\\x41B", "41 42"},
        {"\\x4g", "04 67"},
        {"\\XfF", "FF"},
        {"a\\0b\\00c\\x0g", "61 62 63 67"},
        {"\\\"\\\\\\'\\?", "22 5C 27 3F"},
        {"\\\x83\x41", "83 41"},
        {"\xB1\xB2", "B1 B2"},
    };
    for (const EscapeCase& c : cases) {
        EXPECT_EQ(ToHex(ItemBytes(c.body)), c.expected) << "literal " << ToHex(c.body);
        // The same bytes are expected without the japanese option, so escapes never depend on
        // Shift-JIS lead bytes.
        EXPECT_EQ(ToHex(ItemBytes(c.body, false)), c.expected) << "without -Fj " << ToHex(c.body);
    }
}

TEST(StringLiteral, ATrailByteBackslashNotDoubledEscapesTheQuote) {
    Compiled compiled = Compile("VERSION 1 \"1\"\r\nSTRINGTABLE ID 1 \"\" \"\x83\x5C\"\r\n");
    ASSERT_FALSE(compiled.status.IsOk());
    EXPECT_EQ(compiled.status.GetError().line, 2);
    EXPECT_EQ(compiled.status.GetError().message, "string is not closed on its line");
}

TEST(StringLiteral, PlusAndBackslashJoinLiteralsInEveryStringContext) {
    Compiled compiled = Compile(
        "STRINGTABLE ID 7 \"p\" + \"q\" \"a\" + \"b\" \\\n   \"c\" \"d\"\n"
        "VERSION 2 \"1.\" \\\r\n \"2\"\n");
    ASSERT_TRUE(compiled.status.IsOk()) << compiled.status.GetError().message;
    // In this table, "p" + "q" form the prefix "pq". The items are "a" + "b" continued by a
    // backslash with "c" to give "abc", then "d", so the count is 2.
    EXPECT_EQ(ToHex(compiled.host.Data("tSTL", 7)), ToHex(Hex("7071 00 0002 616263 00 64 00")));
    EXPECT_EQ(ToHex(compiled.host.Data("tver", 2)), "31 2E 32 00");
}

TEST(ScriptSyntax, KeywordsInAnyCaseCommentsAndLineEnds) {
    const std::string lf =
        "form id 5 at (0 0 10 10) nosavebehind // a comment\n"
        "begin /* a block\n comment */ title \"x\" END\n"
        "Version \"v\"\n";
    std::string crlf;
    for (char c : lf) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    Compiled with_lf = Compile(lf);
    // Converting every LF to CRLF must give an identical form, which shows that line ends do not
    // change the bytes.
    Compiled with_crlf = Compile(crlf);
    ASSERT_TRUE(with_lf.status.IsOk()) << with_lf.status.GetError().message;
    ASSERT_TRUE(with_crlf.status.IsOk());
    const std::string form = with_lf.host.Data("tFRM", 5);
    ASSERT_EQ(form.size(), 88u);
    EXPECT_EQ(ToHex(form.substr(42, 2)), "80 00");  // usable, not saveBehind
    EXPECT_EQ(form, with_crlf.host.Data("tFRM", 5));
    // VERSION without an ID is version 1.
    EXPECT_EQ(ToHex(with_lf.host.Data("tver", 1)), "76 00");
}

TEST(ScriptSyntax, ExpressionsRunLeftToRightAndALeadingMinusNegatesTheRest) {
    Compiled compiled = Compile("FORM ID 0x10+2*3 AT (-3+20 10+2*3 (2*3)+1 100/7) BEGIN END\n");
    ASSERT_TRUE(compiled.status.IsOk()) << compiled.status.GetError().message;
    // ID (16+2)*3 = 54
    const std::string form = compiled.host.Data("tFRM", 54);
    ASSERT_EQ(form.size(), 68u);
    // Operators run left to right: -(3+20) = -23 = FFE9, (10+2)*3 = 36 = 0x24, (2*3)+1 = 7, and
    // 100/7 = 14 (0x0E) by integer division.
    EXPECT_EQ(ToHex(form.substr(10, 8)), "FF E9 00 24 00 07 00 0E");
}

struct WidthCase {
    const char* label;
    bool japanese;
    int width;
};

TEST(ButtonAutoSize, WidthIsTheLabelPlusTwelveAndHeightTwelve) {
    // For example, "Info" is 16 wide, plus 12, giving 28. In Japanese, each double-byte character
    // counts 9, while the lone and invalid bytes fall back to the font table: 17 - 12 = 5 for
    // 0x81.
    const WidthCase cases[] = {
        {"Info", true, 28},
        {"\x8D\xC5\x8F\x89\x82\xA9\x82\xE7", true, 48},   // 最初から: 4 x 9
        {"\x8D\xC5\x8F\x89\x82\xA9\x82\xE7", false, 66},  // every byte from the font table
        {"", true, 12},
        {"\xB1\xB2", true, 22},  // half-width katakana, 5 each
        {"\x81", true, 17},      // a lone lead byte counts its table width
        {"\xF0\x40", true, 25},  // 0xF0 is not taken as a lead byte
        {"\x81\xFD", true, 23},  // 0xFD is not a trail byte
    };
    for (const WidthCase& c : cases) {
        const std::string script = "FORM ID 1 AT (0 0 160 160) BEGIN BUTTON \"" +
                                   std::string(c.label) + "\" ID 2 AT (1 2 AUTO AUTO) END\n";
        Compiled compiled = Compile(script, c.japanese);
        ASSERT_TRUE(compiled.status.IsOk()) << compiled.status.GetError().message;
        const std::string form = compiled.host.Data("tFRM", 1);
        ASSERT_GE(form.size(), 74u + 20u);
        const std::string bounds = form.substr(74 + 2, 8);
        // The width goes into the low byte of the field with a zero high byte, which holds because
        // every width here is under 256.
        EXPECT_EQ(ToHex(bounds), ToHex(Hex("0001 0002") + std::string(1, '\0') +
                                       static_cast<char>(c.width) + Hex("000C")))
            << ToHex(c.label) << (c.japanese ? " with -Fj" : "");
    }
}

TEST(ButtonPosition, PreviousRectangleStartsAsTheFormBoundsAndFollowsEachButton) {
    Compiled compiled = Compile(
        "FORM ID 1 AT (0 0 160 160) BEGIN\n"
        "TITLE \"t\"\n"
        "BUTTON \"Info\" ID 2 AT (PREVRIGHT+6 PREVBOTTOM-20 AUTO AUTO)\n"
        "BUTTON \"\" ID 3 AT (PREVLEFT PREVTOP+PREVHEIGHT PREVWIDTH*2 PREVHEIGHT) FONT 2\n"
        "END\n");
    ASSERT_TRUE(compiled.status.IsOk()) << compiled.status.GetError().message;
    const std::string form = compiled.host.Data("tFRM", 1);
    // title at 86 (12 + "t" NUL), buttons at 100 and 100 + 20 + "Info" NUL + pad
    EXPECT_EQ(ToHex(form.substr(100, 10)), "00 02 00 A6 00 8C 00 1C 00 0C");
    // Button 3 follows button 2: x = 166, y = 140 + 12 = 152 (0x98), and width 28 * 2 = 56 (0x38).
    EXPECT_EQ(ToHex(form.substr(126, 10)), "00 03 00 A6 00 98 00 38 00 0C");
    EXPECT_EQ(ToHex(form.substr(126 + 17, 1)), "02");  // font
}

TEST(StringTable, HundredsOfItemsOnOneLongLine) {
    std::string script = "STRINGTABLE ID 4001 \"\" \"600\" ";
    // The item "600" plus 600 generated items make 601 items, which is 0x259.
    std::string expected = Hex("00 0259") + "600" + std::string(1, '\0');
    for (int i = 0; i < 600; ++i) {
        const std::string item = "item" + std::to_string(i) + std::string(80, 'x');
        script += "\"" + item + "\" ";
        expected += item + std::string(1, '\0');
    }
    // Each item is more than 80 characters, so the single line exceeds 48000 bytes. This checks
    // that a long line is not cut.
    ASSERT_GT(script.size(), 48000u);
    Compiled compiled = Compile(script + "\r\n");
    ASSERT_TRUE(compiled.status.IsOk()) << compiled.status.GetError().message;
    EXPECT_EQ(compiled.host.Data("tSTL", 4001), expected);
}

TEST(Translation, ActiveLanguageReplacesLaterLiteralsBeforeJoining) {
    Compiled compiled = Compile(
        "STRINGTABLE ID 1 \"\" \"Yes\"\n"
        "TRANSLATION \"japan\" BEGIN \"Yes\" = \"Hai\" END\n"
        "TRANSLATION \"GERMAN\" BEGIN \"No\" = \"Nein\" END\n"
        "STRINGTABLE ID 2 \"\" \"Yes\" \"Ye\" + \"s\" \"No\"\n");
    ASSERT_TRUE(compiled.status.IsOk()) << compiled.status.GetError().message;
    // Table 1 comes before the TRANSLATION block, so its "Yes" stays untranslated.
    EXPECT_EQ(compiled.host.Data("tSTL", 1), Hex("00 0001") + "Yes" + std::string(1, '\0'));
    // The block for "japan" matches the active language JAPAN regardless of case, while the GERMAN
    // block stays inactive. "Ye" + "s" is translated piece by piece before joining, so it stays
    // "Yes".
    EXPECT_EQ(compiled.host.Data("tSTL", 2), Hex("00 0003") + "Hai" + std::string(1, '\0') + "Yes" +
                                                 std::string(1, '\0') + "No" +
                                                 std::string(1, '\0'));
}

struct ErrorCase {
    const char* script;
    int line;
    const char* message;
};

TEST(ScriptErrors, EachNamesItsLine) {
    // Each error is reported on the line where it is detected. The alert without buttons points to
    // its first line, and the unclosed comment points to the line where it opens.
    const ErrorCase cases[] = {
        {"VERSION 1 \"a\"\r\nPICTURE ID 1 \"x\"\r\n", 2,
         "unknown or unsupported statement 'PICTURE'"},
        {"ALERT ID 5\nBEGIN\nTITLE \"a\"\nEND\n", 1, "alert 5 has no BUTTONS"},
        {"ALERT ID 5 BEGIN BUTTONS \"a\" END\nALERT ID 5 BEGIN BUTTONS \"b\" END\n", 2,
         "alert 5 is defined twice"},
        {"ALERT ID 5\nDEFAULTBUTTON 1\nBEGIN BUTTONS \"a\" END\n", 2,
         "DEFAULTBUTTON 1 is not one of the alert's 1 buttons (counted from 0)"},
        {"ALERT ID 5 BEGIN\nMESSAGE \"a\"\n\"b\"\nEND\n", 3,
         "expected TITLE, MESSAGE, BUTTONS or END in an alert, found a string"},
        {"STRINGTABLE ID 9 \"\"\nSTRINGTABLE ID 9 \"\"\n", 2, "string table 9 is defined twice"},
        {"FORM ID 1 AT (0 0 1 1)\nBEGIN\n  LABEL \"x\" AT (0 0)\nEND\n", 3,
         "expected TITLE, BUTTON or END in a form, found 'LABEL'"},
        {"FORM ID 1 AT (0 0 CENTER 1) BEGIN END\n", 1, "unknown symbol 'CENTER' in a number"},
        {"FORM ID 1 AT (0 0 1/0 1) BEGIN END\n", 1, "division by zero"},
        {"\n\n/* never closed\n\n", 3, "comment opened with /* is never closed"},
        {"VERSION 1 \"a\" \xE9\n", 1, "unexpected byte 0xE9 outside a string"},
        {"ICONFAMILY \"\" \"a.bmp\"\n", 1, "an icon family needs its first (1-bit) picture"},
        {"\nBITMAPCOLOR ID 1 \"a.gif\"\n", 2, "a.gif: only BMP pictures (.bmp) are supported"},
        {"BITMAPCOLOR ID 1\n  \"missing.bmp\"\n", 2, "cannot open missing.bmp"},
        {"BITMAPCOLOR ID 1 \"a.bmp\" TRANSPARENT 255 256 0\n", 1,
         "colour value 256 is not between 0 and 255"},
    };
    for (const ErrorCase& c : cases) {
        Compiled compiled = Compile(c.script);
        ASSERT_FALSE(compiled.status.IsOk()) << c.script;
        EXPECT_EQ(compiled.status.GetError().line, c.line) << c.script;
        EXPECT_EQ(compiled.status.GetError().message, c.message) << c.script;
    }
}

TEST(ScriptErrors, DeepParenthesesAreRefusedRatherThanExhaustingTheStack) {
    Compiled compiled = Compile("FORM ID 1 AT (" + std::string(100000, '(') + "\n");
    ASSERT_FALSE(compiled.status.IsOk());
    EXPECT_EQ(compiled.status.GetError().message, "parentheses nested too deeply");
    // Leading minus signs are not nested: an odd number of them negates.
    compiled = Compile("FORM ID 1 AT (" + std::string(99999, '-') + "3+20 0 0 0) BEGIN END\n");
    ASSERT_TRUE(compiled.status.IsOk()) << compiled.status.GetError().message;
    // 99999 leading minus signs is odd, so the result is -(3+20) = -23, which is FF E9.
    EXPECT_EQ(ToHex(compiled.host.Data("tFRM", 1).substr(10, 8)), "FF E9 00 00 00 00 00 00");
}

TEST(ScriptErrors, AResourceOverPalmOsLimitIsRefusedByName) {
    std::string script = "STRINGTABLE ID 4005 \"\" ";
    for (int i = 0; i < 700; ++i) script += "\"" + std::string(99, 'x') + "\" ";
    Compiled compiled = Compile("\n" + script + "\n");
    ASSERT_FALSE(compiled.status.IsOk());
    EXPECT_EQ(compiled.status.GetError().line, 2);
    EXPECT_EQ(compiled.status.GetError().message,
              "resource tSTL0fa5.bin (tSTL #4005) is 70003 bytes; a Palm OS resource holds at "
              "most 65535");
    // The oversized resource is refused before AddResource, so the host receives nothing.
    EXPECT_TRUE(compiled.host.resources.empty());
}

}  // namespace
}  // namespace kora::tools_test
