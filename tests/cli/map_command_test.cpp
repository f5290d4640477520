// korac map end to end: arguments in, the map's file, exit status and
// standard error out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/shift_jis.h"
#include "tests/cli/korac_run.h"
#include "tests/support/temp_folder.h"

namespace kora::testing {
namespace {

struct MapResult {
    int status;
    std::string errors;
};

// korac map with the arguments; what it wrote to either stream.
MapResult RunMap(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {"map"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const ProgramRun run = RunKorac(all);
    return {run.exit_status, run.output + run.errors};
}

// Reads the whole file as bytes; a missing file reads as an empty string.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Searching again from at + 1 also counts matches that overlap.
int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The story has five scenes: 一 jumps to 二, 二 chooses between 三 and 四, 三 jumps to 五, and 四 and 五
// end. Dereferencing the conversion assumes this text has a Shift-JIS form.
class MapCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteFile(source_, *Utf8ToShiftJis(":一\r\n#JUMP 二\r\n:二\r\n#CHOICE2 問 甲 乙 三 四\r\n"
                                           ":三\r\n#JUMP 五\r\n:四\r\n#END\r\n:五\r\n#END\r\n"));
    }
    TempFolder folder_;
    // Declared after folder_, so the folder exists when this path is made from it.
    std::string source_ = folder_.Path("story.txt");
};

// With no -o the map goes beside the source with .svg added; -o picks the format by extension, in
// either letter case (map.PNG gives PNG bytes).
TEST_F(MapCommandTest, WritesSvgBesideTheSourceOrTheFileNamed) {
    MapResult result = RunMap({source_});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    const std::string svg = Contents(source_ + ".svg");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_EQ(Count(svg, "<g id=\"scene"), 5);

    result = RunMap({source_, "-o", folder_.Path("map.PNG")});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(Contents(folder_.Path("map.PNG")).substr(0, 4), "\x89PNG");

    result = RunMap({source_, "-o", folder_.Path("map.dot")});
    EXPECT_EQ(result.status, 0) << result.errors;
    const std::string dot = Contents(folder_.Path("map.dot"));
    EXPECT_EQ(dot.rfind("digraph story_map {", 0), 0u);
    EXPECT_EQ(Count(dot, "[id=\"scene"), 5);
}

// --depth counts steps from --from: from 二, one step reaches 三 and 四, and the default reaches 五
// too; depth 0 from the first scene draws 一 alone.
TEST_F(MapCommandTest, FromAndDepthDrawThePartAhead) {
    const struct {
        std::vector<std::string> options;
        int scenes;
    } cases[] = {
        {{"--from", "二", "--depth", "1"}, 3},  // 二, 三, 四
        {{"--from", "二"}, 4},                  // depth 3: and 五
        {{"--from", "五", "--depth", "9"}, 1},
        {{"--depth", "0"}, 1},  // the first scene alone
    };
    for (const auto& c : cases) {
        // Every case writes the same file, which works because each earlier result is a map korac
        // drew.
        const std::string out = folder_.Path("part.dot");
        std::vector<std::string> arguments = {source_};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.insert(arguments.end(), {"-o", out});
        const MapResult result = RunMap(arguments);
        EXPECT_EQ(result.status, 0) << c.options[0] << ": " << result.errors;
        EXPECT_EQ(Count(Contents(out), "[id=\"scene"), c.scenes) << c.options[0];
    }
}

// A map of its own is drawn again over the last one; a file of the
// author's under the map's name, or a link, stays unless --overwrite says.
TEST_F(MapCommandTest, ReplacesOnlyItsOwnMapUnlessTold) {
    // Drawing again from 三 changes the file, which shows that korac's own map was replaced rather
    // than kept.
    for (const char* name : {"map.svg", "map.dot"}) {
        const std::string map = folder_.Path(name);
        ASSERT_EQ(RunMap({source_, "-o", map}).status, 0) << name;
        const std::string whole = Contents(map);
        const MapResult again = RunMap({source_, "-o", map, "--from", "三"});
        EXPECT_EQ(again.status, 0) << again.errors;
        EXPECT_NE(Contents(map), whole) << name;
    }
    // Files korac did not draw are refused with status 2 and stay unchanged; the symbolic link
    // case is built only off Windows.
    std::vector<std::string> kept = {"notes.svg", "notes.dot", "picture.png"};
    WriteFile(folder_.Path("home.txt"), "the author's own");
#ifndef _WIN32
    std::filesystem::create_symlink(folder_.Path("home.txt"), folder_.Path("link.svg"));
    kept.push_back("link.svg");
#endif
    for (const std::string& name : kept) {
        const std::string path = folder_.Path(name);
        if (name != "link.svg") WriteFile(path, "the author's own");
        const MapResult refused = RunMap({source_, "-o", path});
        EXPECT_EQ(refused.status, 2) << name;
        EXPECT_EQ(
            refused.errors,
            "korac: " + path + " exists and is not a map korac drew; --overwrite replaces it\n");
        EXPECT_EQ(Contents(path), "the author's own") << name;
    }
    // The last kept name is link.svg where links are made, otherwise picture.png; --overwrite
    // replaces it, and home.txt staying as it was shows a link is replaced without writing through
    // to its target.
    EXPECT_EQ(RunMap({source_, "-o", folder_.Path(kept.back()), "--overwrite"}).status, 0);
    EXPECT_NE(Contents(folder_.Path(kept.back())), "the author's own");
    EXPECT_EQ(Contents(folder_.Path("home.txt")), "the author's own");
}

// A large story is drawn as an overview by default, which is a map of its
// own too: drawing it again replaces it. --full draws every scene.
TEST_F(MapCommandTest, ALargeStoryIsAnOverviewDrawnAgainOverItself) {
    // Two runs that part at s100 and meet again at s150.
    std::string story;
    // Scenes s0 to s199 each jump to the next, except s100, which chooses between s101 and s150;
    // with s200 ending the story there are 201 scenes.
    for (int scene = 0; scene < 200; ++scene) {
        const std::string next = "s" + std::to_string(scene + 1);
        story += ":s" + std::to_string(scene) + "\r\n" +
                 (scene == 100 ? "#CHOICE2 問 甲 乙 s101 s150" : "#JUMP " + next) + "\r\n";
    }
    story += ":s200\r\n#END\r\n";
    WriteFile(source_, *Utf8ToShiftJis(story));
    const std::string map = folder_.Path("map.dot");
    // Run twice so that the second overview has to replace the first as korac's own map.
    for (int time = 0; time < 2; ++time) {
        const MapResult result = RunMap({source_, "-o", map});
        EXPECT_EQ(result.status, 0) << result.errors;
        EXPECT_NE(result.errors.find("201 scenes drawn as an overview"), std::string::npos)
            << result.errors;
        EXPECT_EQ(Contents(map).rfind("digraph story_overview {", 0), 0u);
    }
    // --full draws all 201 scenes instead of the overview.
    const MapResult full = RunMap({source_, "-o", map, "--full"});
    EXPECT_EQ(full.status, 0) << full.errors;
    EXPECT_EQ(Count(Contents(map), "[id=\"scene"), 201);
}

TEST_F(MapCommandTest, AProjectFileNamesItsSource) {
    WriteFile(source_ + ".krv", *Utf8ToShiftJis("/elsewhere/story.txt\r\nstory.prc\r\nABCD\r\n"
                                                "名\r\n作者\r\n日\r\n名\r\ni.bmp\r\nt.bmp\r\n"
                                                "s.bmp\r\n 0 \r\n 0 \r\n"));
    const MapResult result = RunMap({source_ + ".krv"});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors,
              "korac: note: the project names /elsewhere/story.txt, which does "
              "not exist; using " +
                  source_ + " beside the project file\n");
    EXPECT_TRUE(std::filesystem::exists(source_ + ".svg"));
}

// Statuses seen: 2 for usage mistakes and a missing scene, 4 for a source that cannot be read, and
// 8 for a map that cannot be written.
TEST_F(MapCommandTest, MistakesAreReportedWithTheirStatus) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string errors;
    } cases[] = {
        {{}, 2, "korac: no project or source given (see korac --help)\n"},
        {{source_, "--zoom"}, 2, "korac: unknown option --zoom (see korac --help)\n"},
        {{source_, "-o"}, 2, "korac: option -o needs a value (see korac --help)\n"},
        {{source_, "-o", "map.jpg"},
         2,
         "korac: the map's file must end in .svg, .png or .dot: map.jpg (see korac --help)\n"},
        {{source_, "--depth", "-1"},
         2,
         "korac: --depth needs a whole number of steps, 0 or more, not -1 (see korac --help)\n"},
        {{source_, "--depth", "2x"},
         2,
         "korac: --depth needs a whole number of steps, 0 or more, not 2x (see korac --help)\n"},
        {{source_, "--from", "六"}, 2, "korac: no scene is labelled 六\n"},
        {{folder_.Path("none.txt")},
         4,
         "korac: " + folder_.Path("none.txt") + ": No such file or directory\n"},
        {{source_, "-o", folder_.Path("no/such/map.svg")}, 8, ""},
    };
    for (const auto& c : cases) {
        const MapResult result = RunMap(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.errors;
        // An empty expected message means only the status is checked.
        if (!c.errors.empty()) {
            EXPECT_EQ(result.errors, c.errors);
        }
    }
    // Only the start of this message is fixed, because the rest comes from the system's reason for
    // the failure.
    const MapResult unwritable = RunMap({source_, "-o", folder_.Path("no/such/map.svg")});
    EXPECT_EQ(unwritable.errors.rfind("korac: " + folder_.Path("no/such/"), 0), 0u)
        << unwritable.errors;
}

}  // namespace
}  // namespace kora::testing
