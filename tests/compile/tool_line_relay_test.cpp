/*
 * Tests ToolLineRelay, which rewrites each output line of the resource compiler or build-prc for
 * the author and then picks the message shown after a failed build. A relay is built from the
 * script's name, the places to name, a list of scene opening lines and a callback that returns the
 * script text. Started names the running stage, ForAuthor rewrites one line at a time, and
 * FailureMessage answers from the stage and the lines seen so far. The first test gives each case
 * a fresh relay; the second checks a full disk while the PRC builder runs.
 */
#include <gtest/gtest.h>

#include "compile/compile_messages.h"
#include "compile/tool_line_relay.h"

namespace kora::testing {
namespace {

// A resource-compiler line about the script reaches the author at the
// field, picture or scenario line it was made from, or as what the build
// was doing, never naming the script; the message after a failure follows
// what the lines said.
TEST(ToolLineRelay, NoLineNamesTheScriptAndTheMessageFitsTheFailure) {
    const std::string script =
        "ICONFAMILY \"icon.bmp\"\r\nBITMAPCOLOR ID 3001 \"hill.bmp\" COMPRESS\r\n"
        "Title \"name\"\r\nSTRINGTABLE ID 4000 \"\" \"3\"\r\n"
        "STRINGTABLE ID 4002 \"\" \"text\"\r\n";
    // A failure whose cause is known gets this first line, then what the build was doing and an
    // ending; every other case expects the bare kBuildFailedMessage.
    const std::string fail = std::string(kBuildFailedFirstLine) + "\r\n";
    // name is the trace label, lines go to ForAuthor in order, told holds the expected rewrites,
    // and message is the expected FailureMessage.
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> told;
        std::string message;
    };
    const Case cases[] = {
        {"a field",
         {"./story.txt.RCP:3: error: too long"},
         {"/n/story.txt.krv: シナリオ名: error: too long"},
         fail + kCompilingResourcesDoing + kScriptRefusedEnding},
        {"a scene's text",
         {"./story.txt.RCP:5: error: too long"},
         {"/n/story.txt:17: error: too long"},
         fail + kCompilingResourcesDoing + kScriptRefusedEnding},
        {"a picture keeps the picture advice",
         {"./story.txt.RCP:2: error: truncated", "./story.txt.RCP:3: error: too long"},
         {"/n/story.txt: 画像「hill.bmp」: error: truncated",
          "/n/story.txt.krv: シナリオ名: error: too long"},
         kBuildFailedMessage},
        {"a full disk",
         {"./story.txt.RCP:4: error: cannot write ./tSTR0fa0.bin: No space left on device"},
         {"/n/story.txt.krv: シナリオ名・作者名・作成日時・パーム上での名前: error: cannot write "
          "./tSTR0fa0.bin: No space left on device"},
         fail + kCompilingResourcesDoing + kDiskFullEnding},
        {"the script named elsewhere in a line",
         {"pilrc: error: cannot read ./story.txt.RCP: Input/output error"},
         {std::string("/n/story.txt: ") + kCompilingResourcesDoing +
          ": pilrc: error: cannot read " + kScriptWord + ": Input/output error"},
         kBuildFailedMessage},
        {"a line the script has no place for",
         {"story.txt.RCP:notanumber: error: odd"},
         {std::string("/n/story.txt: ") + kCompilingResourcesDoing + ": " + kScriptWord +
          ":notanumber: error: odd"},
         kBuildFailedMessage},
        {"a script line of no known item",
         {"./story.txt.RCP:40: error: odd"},
         {"/n/story.txt: シナリオのリソース: error: odd"},
         kBuildFailedMessage},
        {"other lines pass as they are",
         {"pilrc: error: out of memory"},
         {"pilrc: error: out of memory"},
         kBuildFailedMessage},
    };
    // A new relay per case, so no line from an earlier case can change this case's FailureMessage.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WarningPlaces places;
        places.script_name = "story.txt.RCP";
        places.source_path = "/n/story.txt";
        places.project_path = "/n/story.txt.krv";
        int reads = 0;
        // The callback counts how often the relay asks for the script text; the check after the
        // loop limits this count.
        ToolLineRelay relay("story.txt.RCP", places, {0, 3, 17}, [&] {
            ++reads;
            return script;
        });
        // The stage is named before any line arrives, and it supplies the part of the message that
        // says what the build was doing.
        relay.Started(CompileStage::kResourceCompiler);
        std::vector<std::string> told;
        for (const std::string& line : c.lines) told.push_back(relay.ForAuthor(line));
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(relay.FailureMessage(), c.message);
        // At most one read per relay, however many lines point into the script; none at all is
        // allowed, as for a line that never names the script.
        EXPECT_LE(reads, 1);
    }
}

// A full disk while build-prc runs says so with that stage.
TEST(ToolLineRelay, AFullDiskNamesTheStageItHappenedIn) {
    // No places, no scene lines and an empty script: the full disk is recognised from the line's
    // own text.
    ToolLineRelay relay("story.txt.RCP", {}, {}, [] { return std::string(); });
    // This stage gives kBuildingPrcDoing in the expected message, where the resource-compiler
    // stage gave kCompilingResourcesDoing.
    relay.Started(CompileStage::kPrcBuilder);
    relay.ForAuthor("build-prc: error: cannot write story.prc: No space left on device");
    EXPECT_EQ(relay.FailureMessage(),
              std::string(kBuildFailedFirstLine) + "\r\n" + kBuildingPrcDoing + kDiskFullEnding);
}

}  // namespace
}  // namespace kora::testing
