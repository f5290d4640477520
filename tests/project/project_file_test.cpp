/*
 * Checks the project file format: twelve Shift-JIS lines ended by CR LF, first the ten text fields
 * in TextField order, then the 16-bit colour state and the vertical writing state, each written as
 * " n ". ReadStateLine's parsing rules are tested case by case. Encoding is checked against exact
 * bytes and for a round trip through DecodeProjectFile. Short or broken input must fail and
 * report, through ProjectFileFault, the line and the reason.
 */
#include <gtest/gtest.h>

#include "platform/shift_jis.h"
#include "project/project.h"
#include "project/project_file.h"
#include "project/project_messages.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/temp_folder.h"

namespace kora::testing {
namespace {

// Dereferences without a check, so it may only be given text Shift-JIS can hold.
std::string Sjis(const std::string& utf8) {
    return *Utf8ToShiftJis(utf8);
}

// The rows show a leading number being read: blanks, tabs and a plus sign are skipped, trailing
// text is ignored, exponents are accepted, and text without a number reads as 0. Fractions round
// to nearest with halves to even, so 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2. std::nullopt marks
// a refused line, such as -1 for either state.
TEST(StateLines, NumberRules) {
    struct Case {
        const char* line;
        std::optional<int> colour16, vertical;
    };
    const Case cases[] = {
        {" 0 ", 0, 0},
        {" 1 ", 1, 1},
        {" 2 ", 0, 2},
        {"2", 0, 2},
        {" 3 ", 0, std::nullopt},
        {"", 0, 0},
        {"abc", 0, 0},
        {" 1abc", 1, 1},
        {"0.5", 0, 0},
        {"1.5", 2, 2},
        {"2.5", 0, 2},
        {"1.4", 1, 1},
        {"-0.4", 0, 0},
        {"-1", std::nullopt, std::nullopt},
        {"1.99", 2, 2},
        {"1e0", 1, 1},
        {"1e999", 0, std::nullopt},
        {"\t1\t", 1, 1},
        {"+1", 1, 1},
        {".5", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadStateLine(c.line, StateLine::kColour16), c.colour16) << c.line;
        EXPECT_EQ(ReadStateLine(c.line, StateLine::kVertical), c.vertical) << c.line;
    }
}

// The texts hold leading and trailing blanks, a comma, a leading quote and an empty field, all of
// which must come back unchanged. Cast i + 1 because the TextField values used here run from 1 to
// 10.
InMemoryProjectFields SampleFields() {
    InMemoryProjectFields fields;
    const char* texts[] = {"/novel/story.txt",
                           "story.prc",
                           "krTm",
                           "丘の上の家, 第二話",
                           "\"ソラ工房",
                           "  2026/12/12",
                           "表示 ",
                           "icon.bmp",
                           "",
                           "icon_small.bmp"};
    for (int i = 0; i < 10; ++i) fields.SetText(static_cast<TextField>(i + 1), texts[i]);
    fields.SetCheck(CheckField::Color16, kChecked);
    // An indeterminate check is stored as 2 and a checked one as 1, which is where the " 1 " and "
    // 2 " closing lines in the expected bytes come from.
    fields.SetCheck(CheckField::Vertical, kIndeterminate);
    return fields;
}

TEST(ProjectFile, ExactBytesAndRoundTrip) {
    const InMemoryProjectFields fields = SampleFields();
    const std::string expected = Sjis(
        "/novel/story.txt\r\nstory.prc\r\nkrTm\r\n丘の上の家, 第二話\r\n\"ソラ工房\r\n"
        "  2026/12/12\r\n表示 \r\nicon.bmp\r\n\r\nicon_small.bmp\r\n 1 \r\n 2 \r\n");
    ASSERT_EQ(EncodeProjectFile(fields), expected);

    InMemoryProjectFields loaded;
    ASSERT_TRUE(DecodeProjectFile(expected, loaded));
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(loaded.Text(static_cast<TextField>(i)), fields.Text(static_cast<TextField>(i)));
    }
    EXPECT_EQ(loaded.Check(CheckField::Color16), kChecked);
    EXPECT_EQ(loaded.Check(CheckField::Vertical), kIndeterminate);
    EXPECT_EQ(EncodeProjectFile(loaded), expected);
}

// Each broken case is cut from a valid twelve-line file, and the fault reports the first line that
// is missing or wrong.
TEST(ProjectFile, ShortAndBrokenFilesFailNamingTheLineAndTheReason) {
    const std::string twelve = *EncodeProjectFile(SampleFields());
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
        int fault_line;
        const char* reason;
    };
    const Case cases[] = {
        {"complete", twelve, true, 0, ""},
        {"last line without its end", twelve.substr(0, twelve.size() - 2), true, 0, ""},
        {"extra lines ignored", twelve + "more\r\n 9 \r\n", true, 0, ""},
        {"eleven lines", twelve.substr(0, twelve.rfind("\r\n", twelve.size() - 3) + 2), false, 12,
         "the file ends after 11 lines; a project file has 12"},
        {"empty", "", false, 1, "the file ends after 0 lines; a project file has 12"},
        {"state 3", twelve.substr(0, twelve.size() - 5) + " 3 \r\n", false, 12,
         "the vertical writing state is not 0, 1 or 2"},
        {"colour state -1", twelve.substr(0, twelve.find(" 1 \r\n")) + " -1 \r\n 0 \r\n", false, 11,
         "the 16-bit colour state is not 0, 1 or 2"},
        {"not Shift-JIS", "\x81\r\n" + twelve.substr(twelve.find("\r\n") + 2), false, 1,
         "not Shift-JIS text"},
    };
    for (const Case& c : cases) {
        InMemoryProjectFields fields;
        ProjectFileFault fault;
        EXPECT_EQ(DecodeProjectFile(c.bytes, fields, &fault), c.loads) << c.name;
        EXPECT_EQ(fault.line, c.fault_line) << c.name;
        EXPECT_EQ(fault.reason, c.reason) << c.name;
    }
}

// One unencodable character makes EncodeProjectFile return std::nullopt instead of bytes for the
// other lines.
TEST(ProjectFile, CharacterShiftJisCannotHoldRefusesTheWholeFile) {
    InMemoryProjectFields fields = SampleFields();
    fields.SetText(TextField::Author, "作者😀");
    EXPECT_EQ(EncodeProjectFile(fields), std::nullopt);
}

}  // namespace
}  // namespace kora::testing
