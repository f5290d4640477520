// korac map on Windows: the DOT file always, SVG and PNG through an
// installed Graphviz's dot.exe, found on PATH or in the program folders, and
// a plain message saying how to get Graphviz when there is none.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/shift_jis.h"
#include "storymap/graphviz_command.h"
#include "tests/cli/korac_run.h"
#include "tests/support/temp_folder.h"

namespace kora::testing {
namespace {

namespace fs = std::filesystem;

// Four cases, each a PATH string and a list of program folders. A quoted PATH entry is found once
// its quotes are stripped. Empty entries and a folder that does not exist are passed over. Program
// folders are tried in the order given, and a Graphviz folder with a version after its name
// counts. With nothing found, the result is empty.
TEST(GraphvizOnWindowsTest, DotIsFoundOnPathThenInTheProgramFolders) {
    TempFolder folder;
    const std::string on_path = folder.Path("tools");
    const std::string programs = folder.Path("Program Files");
    const std::string older = folder.Path("Program Files (x86)");
    fs::create_directories(PathFromUtf8(on_path));
    fs::create_directories(PathFromUtf8(programs + "\\Graphviz\\bin"));
    fs::create_directories(PathFromUtf8(older + "\\Graphviz2.38\\bin"));
    fs::create_directories(PathFromUtf8(older + "\\Other\\bin"));
    WriteFile(on_path + "\\dot.exe", "program");
    WriteFile(programs + "\\Graphviz\\bin\\dot.exe", "program");
    WriteFile(older + "\\Graphviz2.38\\bin\\dot.exe", "program");
    // A dot.exe outside any Graphviz folder; the third case expects the one in Graphviz2.38
    // instead.
    WriteFile(older + "\\Other\\bin\\dot.exe", "someone else's");

    struct Case {
        storymap::GraphvizPlaces places;
        std::optional<std::string> found;
    } const cases[] = {
        {{"C:\\nothing;\"" + on_path + "\"", {programs}}, on_path + "\\dot.exe"},
        {{"C:\\nothing;;", {programs}}, programs + "\\Graphviz\\bin\\dot.exe"},
        {{"", {folder.Path("none"), older}}, older + "\\Graphviz2.38\\bin\\dot.exe"},
        {{"C:\\nothing", {folder.Path("none")}}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The PATH string is printed with a failure to tell the cases apart.
        EXPECT_EQ(storymap::FindGraphvizDot(c.places), c.found) << c.places.path;
    }
}

TEST(GraphvizOnWindowsTest, DotFilesNeedNoGraphvizAndPicturesSayHowToGetIt) {
    TempFolder folder;
    const std::string source = folder.Path("story.txt");
    WriteFile(source, *Utf8ToShiftJis(":一\r\n#JUMP 二\r\n:二\r\n#END\r\n"));
    // PATH and the three program-folder variables all point at an empty folder, so no Graphviz
    // installed on the test machine can be found.
    EnvironmentGuard path("PATH", folder.Path("empty"));
    EnvironmentGuard programs("ProgramFiles", folder.Path("empty"));
    EnvironmentGuard programs_x86("ProgramFiles(x86)", folder.Path("empty"));
    EnvironmentGuard programs_64("ProgramW6432", folder.Path("empty"));

    const ProgramRun dot = RunKorac({"map", source, "-o", folder.Path("story.dot")});
    EXPECT_EQ(dot.exit_status, 0) << dot.errors;
    // rfind from position 0 checks that the file starts with digraph.
    EXPECT_EQ(ReadFile(folder.Path("story.dot")).rfind("digraph", 0), 0u);

    // With no -o the picture goes beside the source as story.txt.svg, which needs dot.exe, so
    // korac stops with status 8 and writes no file.
    const ProgramRun svg = RunKorac({"map", source});
    EXPECT_EQ(svg.exit_status, 8);
    EXPECT_EQ(svg.errors, std::string("korac: ") + storymap::kGraphvizMissing + "\n");
    EXPECT_FALSE(fs::exists(PathFromUtf8(source + ".svg")));
}

}  // namespace
}  // namespace kora::testing
