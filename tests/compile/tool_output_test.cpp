/*
 * Tests two helpers for tool output. ToolOutputLines splits a tool's captured bytes into log lines
 * in UTF-8. ToolLineForAuthor rewrites a line that points into the resource script so that it
 * names the project field, picture or scenario line the script line came from, and reports through
 * an out flag whether that line was about a picture. It works from ScriptOrigins, which holds the
 * script's name and text, the source and project paths, and a function that gives the opening line
 * of a scene.
 */
#include <gtest/gtest.h>

#include "compile/tool_output.h"
#include "platform/shift_jis.h"

namespace kora::testing {
namespace {

TEST(ToolOutputLines, OneLogLinePerLineWithoutBreaksAndInUtf8) {
    struct Case {
        std::string output;
        std::vector<std::string> lines;
    };
    // LF, CR LF and a lone CR each end a line. A break at the very end adds no empty line, but
    // empty lines between breaks stay: "\n\nafter…\r\n\r\n" gives two empty lines, the text and
    // one more empty line, and the last CR LF only ends that line. Shift-JIS text becomes UTF-8,
    // and bytes that are neither pass unchanged.
    const Case cases[] = {
        {"", {}},
        {"no break at the end", {"no break at the end"}},
        {"lf\ncr lf\r\ncr\rlast\n", {"lf", "cr lf", "cr", "last"}},
        {"\n\nafter two empty lines\r\n\r\n", {"", "", "after two empty lines", ""}},
        {"丘.bmp: UTF-8 is kept\n", {"丘.bmp: UTF-8 is kept"}},
        {*Utf8ToShiftJis("丘.bmp: Shift-JIS is converted\r\n"), {"丘.bmp: Shift-JIS is converted"}},
        // Neither UTF-8 nor Shift-JIS: passed on as written.
        {"bad \xff byte\n", {"bad \xff byte"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolOutputLines(c.output), c.lines) << c.output;
    }
}

// A tool's line about the resource script names what its line was made
// from; other lines pass as they are.
TEST(ToolLineForAuthor, NamesTheFieldPictureOrSceneLineInPlaceOfTheScript) {
    ScriptOrigins origins;
    origins.script_name = "story.txt.RCP";
    origins.script =
        "ICONFAMILY \"icon.bmp\"\r\nBITMAPCOLOR ID 3001 \"hill.bmp\" COMPRESS\r\n"
        "Title \"name\"\r\nSTRINGTABLE ID 4000 \"\" \"3\"\r\n"
        "STRINGTABLE ID 4002 \"\" \"text\"\r\nVERSION 1 \"1.0\"\r\n";
    origins.source = "/novel/story.txt";
    origins.project = "/novel/story.txt.krv";
    // Only scene 2 has an opening line, 17; each other scene gives 0.
    origins.scene_opening_line = [](int32_t scene) { return scene == 2 ? 17 : 0; };
    struct Case {
        std::string line, expected;
        bool picture;
    };
    const Case cases[] = {
        {"story.txt.RCP:1: error: too big", "/novel/story.txt.krv: アイコン(大): error: too big",
         true},
        {"story.txt.RCP:2: error: truncated",
         "/novel/story.txt: 画像「hill.bmp」: error: truncated", true},
        {"story.txt.RCP:3: error: long", "/novel/story.txt.krv: シナリオ名: error: long", false},
        {"story.txt.RCP:5: error: full", "/novel/story.txt:17: error: full", false},
        {"story.txt.RCP:6: warning: odd", "/novel/story.txt: シナリオのリソース: warning: odd",
         false},
        {"build-prc: error: no space", "build-prc: error: no space", false},
        {"story.txt.RCP:x: error", "story.txt.RCP:x: error", false},
    };
    for (const Case& c : cases) {
        // The flag starts as the opposite of the expected value, so a call that left it untouched
        // would fail the check below; the call must set it both ways.
        bool picture = !c.picture;
        EXPECT_EQ(ToolLineForAuthor(c.line, origins, &picture), c.expected);
        EXPECT_EQ(picture, c.picture) << c.line;
    }
}

}  // namespace
}  // namespace kora::testing
