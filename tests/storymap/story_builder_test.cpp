// From a scenario to its story graph: a fixture with every edge kind, an
// automatic split, a missing label, a label defined twice and a scene that
// nothing reaches gives exactly the expected scenes and edges.
#include <gtest/gtest.h>

#include "platform/shift_jis.h"
#include "storymap/story_builder.h"
#include "storymap/story_reading.h"
#include "tests/support/temp_folder.h"
#include "translator/scenario.h"

using namespace kora;
using namespace kora::storymap;

namespace {

// Joins the lines with CRLF endings and converts the whole text to Shift_JIS, the form a scenario
// file is read in. value() assumes every line converts.
std::string ShiftJisSource(const std::vector<std::string>& lines) {
    std::string utf8;
    for (const std::string& line : lines) utf8 += line + "\r\n";
    return Utf8ToShiftJis(utf8).value();
}

// The trailing comments number the lines from 1, the way OpeningLine and each edge's Line count
// them in the expectations below.
std::vector<std::string> FixtureLines() {
    std::vector<std::string> lines = {
        "// 最初のラベルの前",                             // 1
        "#DEFINE 好感度 1",                                // 2
        ":始まり",                                         // 3
        "ようこそ。",                                      // 4
        "#JUMP 分かれ道",                                  // 5
        ":分かれ道",                                       // 6
        "#CHOICE2 どちら？ 左 右 左の道 右の道",           // 7
        ":左の道",                                         // 8
        "#CHOICE 何を？ 話す 待つ 帰る 話す 待つ 終わり",  // 9
        ":話す",                                           // 10
        "#FLAGJUMP 好感度 1 終わり",                       // 11
    };
    // 4 items of FLAGJUMP and 376 waits fill the scene; the next wait opens
    // an automatic split.
    for (int i = 0; i < 380; ++i) lines.push_back("#WAITFORTAP");  // 12 to 391
    lines.insert(lines.end(), {
                                  "#GOSUB 鳴き声",                 // 392
                                  ":待つ",                         // 393
                                  "#JUMPINRECT 0 0 80 80 右の道",  // 394
                                  "#JUMP おわり",                  // 395
                                  ":右の道",                       // 396
                                  "#JUMP 終わり",                  // 397
                                  ":鳴き声",                       // 398
                                  "猫「にゃあ。」",                // 399
                                  "#RETURN",                       // 400
                                  ":終わり",                       // 401
                                  "おしまい。",                    // 402
                                  "#END",                          // 403
                                  ":孤島",                         // 404
                                  "#END",                          // 405
                                  ":右の道",                       // 406
                                  "#JUMP 終わり",                  // 407
                              });
    return lines;
}

// One row of the expected scene table: the name as SceneName gives it, the opening line, the first
// text and the marks built by Marks.
struct ExpectedScene {
    std::string name;
    int line;
    std::string first_text;
    std::string marks;  // S start, E ending, U unreachable, T label defined twice
};

// The letters always come in the order S, E, U, T, so the expected marks such as "UT" and "EU"
// compare as plain strings.
std::string Marks(const StoryScene& scene) {
    std::string marks;
    if (scene.Start) marks += "S";
    if (scene.Ending) marks += "E";
    if (scene.Unreachable) marks += "U";
    if (scene.LabelDefinedTwice) marks += "T";
    return marks;
}

std::string EdgeKindWord(EdgeKind kind) {
    switch (kind) {
        case EdgeKind::kJump:
            return "JUMP";
        case EdgeKind::kChoice:
            return "CHOICE";
        case EdgeKind::kFlagJump:
            return "FLAGJUMP";
        case EdgeKind::kJumpInRect:
            return "JUMPINRECT";
        case EdgeKind::kGosub:
            return "GOSUB";
        case EdgeKind::kFallThrough:
            return "FALL";
    }
    // Reached only for a value outside the listed kinds.
    return "?";
}

// "from -KIND[text]-> to @line", scenes by index, a missing label as ?label.
std::string Describe(const StoryEdge& edge) {
    const std::string to = edge.To == kNoScene ? "?" + edge.TargetLabel : std::to_string(edge.To);
    // The text is bracketed only when it is present, so a plain jump reads "0 -JUMP-> 1 @5".
    return std::to_string(edge.From) + " -" + EdgeKindWord(edge.Kind) +
           (edge.Text.empty() ? "" : "[" + edge.Text + "]") + "-> " + to + " @" +
           std::to_string(edge.Line);
}

}  // namespace

TEST(BuildStoryGraph, EveryEdgeKindFromTheFixtureScenario) {
    const Scenario scenario = ReadScenario(ShiftJisSource(FixtureLines()), ReadOptions{});
    const StoryGraph graph = BuildStoryGraph(scenario);

    // 右の道 is defined at 396 and again at 406. Jumps go to the later one, so the earlier one is
    // unreachable (UT). 孤島 ends, but nothing leads to it (EU). The comment and #DEFINE before :始まり
    // give no scene.
    const std::vector<ExpectedScene> scenes = {
        {"始まり", 3, "ようこそ。", "S"},       // 0
        {"分かれ道", 6, "", ""},                // 1
        {"左の道", 8, "", ""},                  // 2
        {"話す", 10, "", ""},                   // 3
        {"(自動分割)", 388, "", ""},            // 4
        {"待つ", 393, "", ""},                  // 5
        {"右の道", 396, "", "UT"},              // 6
        {"鳴き声", 398, "猫「にゃあ。」", ""},  // 7
        {"終わり", 401, "おしまい。", "E"},     // 8
        {"孤島", 404, "", "EU"},                // 9
        {"右の道", 406, "", "T"},               // 10
    };
    ASSERT_EQ(graph.Scenes.size(), scenes.size());
    for (size_t i = 0; i < scenes.size(); ++i) {
        const StoryScene& scene = graph.Scenes[i];
        EXPECT_EQ(SceneName(scene), scenes[i].name) << i;
        EXPECT_EQ(scene.OpeningLine, scenes[i].line) << i;
        EXPECT_EQ(scene.FirstText, scenes[i].first_text) << i;
        EXPECT_EQ(Marks(scene), scenes[i].marks) << i;
    }
    // Only this scene is an automatic split. Its name in the table is the fixed one that SceneName
    // gives.
    EXPECT_EQ(graph.Scenes[4].Kind, SceneKind::kAutomaticSplit);

    std::vector<std::string> edges;
    for (const StoryEdge& edge : graph.Edges) edges.push_back(Describe(edge));
    // Each fall-through carries the line where the next scene opens: 388 for the split and 393 for
    // 待つ. 鳴き声 and 終わり give no edge, since #RETURN and #END stop the flow. おわり names no scene, so
    // it stays a missing label.
    EXPECT_EQ(edges, (std::vector<std::string>{
                         "0 -JUMP-> 1 @5",
                         "1 -CHOICE[左]-> 2 @7",
                         "1 -CHOICE[右]-> 10 @7",
                         "2 -CHOICE[話す]-> 3 @9",
                         "2 -CHOICE[待つ]-> 5 @9",
                         "2 -CHOICE[帰る]-> 8 @9",
                         "3 -FLAGJUMP[好感度 1]-> 8 @11",
                         "3 -FALL-> 4 @388",
                         "4 -GOSUB-> 7 @392",
                         "4 -FALL-> 5 @393",
                         "5 -JUMPINRECT[0 0 80 80]-> 10 @394",
                         "5 -JUMP-> ?おわり @395",
                         "6 -JUMP-> 8 @397",
                         "10 -JUMP-> 8 @407",
                     }));
}

TEST(BuildStoryGraph, AScenarioWithoutLabelsHasNoScenes) {
    // Text before the first label belongs to no scene, so its jump gives no edge either.
    const Scenario scenario =
        ReadScenario(ShiftJisSource({"前書き", "#JUMP どこか"}), ReadOptions{});
    const StoryGraph graph = BuildStoryGraph(scenario);
    EXPECT_TRUE(graph.Scenes.empty());
    EXPECT_TRUE(graph.Edges.empty());
}

TEST(ReadStoryFile, ReadsTheFileOrSaysWhyNot) {
    kora::testing::TempFolder folder;
    // Two scenes and one jump, written in the Shift_JIS form a scenario file holds.
    kora::testing::WriteFile(folder.Path("story.txt"),
                             ShiftJisSource({":一", "#JUMP 二", ":二", "#END"}));
    const StoryReading story = ReadStoryFile(folder.Path("story.txt"));
    ASSERT_TRUE(story) << story.failure;
    ASSERT_EQ(story.graph.Scenes.size(), 2u);
    ASSERT_EQ(story.graph.Edges.size(), 1u);
    // The jump resolves to the index of :二.
    EXPECT_EQ(story.graph.Edges[0].To, 1);

    const StoryReading missing = ReadStoryFile(folder.Path("none.txt"));
    EXPECT_FALSE(missing);
    // A file that cannot be read gives a failure message that starts with its path and a colon.
    EXPECT_EQ(missing.failure.rfind(folder.Path("none.txt") + ": ", 0), 0u) << missing.failure;
}
