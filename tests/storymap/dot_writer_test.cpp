// The DOT text we write, read back with Graphviz's own reader: every scene,
// every edge with its style and text, and texts that would break the syntax.
#include <graphviz/cgraph.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "storymap/dot_text.h"
#include "storymap/dot_writer.h"
#include "storymap/map_styles.h"
#include "storymap/story_overview.h"
#include "tests/storymap/story_fixture.h"

using namespace kora::storymap;
using kora::storymap::fixture::Edge;
using kora::storymap::fixture::Scene;
using kora::storymap::fixture::SmallStory;

namespace {

// agclose frees the parsed graph when a ReadGraph goes out of scope.
struct GraphCloser {
    void operator()(Agraph_t* graph) const { agclose(graph); }
};
using ReadGraph = std::unique_ptr<Agraph_t, GraphCloser>;

// agmemread returns null on input it cannot parse, which is why every test asserts a non-null
// graph first.
ReadGraph ReadDot(const std::string& dot) {
    return ReadGraph(agmemread(dot.c_str()));
}

// agget gives null for an attribute the graph never declared, and mapping that to "" lets missing
// and empty values compare alike.
std::string Attribute(void* object, const char* name) {
    const char* value = agget(object, const_cast<char*>(name));
    return value == nullptr ? "" : value;
}

// A create flag of 0 only looks the node up, giving null when no node has that name.
Agnode_t* Node(Agraph_t* graph, const std::string& name) {
    return agnode(graph, const_cast<char*>(name.c_str()), 0);
}

// The edges out of a node as "head|label|style|color", sorted.
std::vector<std::string> EdgesOut(Agraph_t* graph, const std::string& name) {
    std::vector<std::string> edges;
    for (Agedge_t* edge = agfstout(graph, Node(graph, name)); edge != nullptr;
         edge = agnxtout(graph, edge)) {
        edges.push_back(std::string(agnameof(aghead(edge))) + "|" + Attribute(edge, "label") + "|" +
                        Attribute(edge, "style") + "|" + Attribute(edge, "color"));
    }
    // Sorted so the comparisons do not depend on the order Graphviz keeps edges in.
    std::sort(edges.begin(), edges.end());
    return edges;
}

}  // namespace

// An empty part in an expected edge means the attribute is unset or empty. scene4's rectangle jump
// is labelled with its four coordinates, and its missing label is the node missing0.
TEST(StoryMapDot, HoldsEveryEdgeWithItsKindAndText) {
    const ReadGraph graph = ReadDot(StoryMapDot(SmallStory()));
    ASSERT_NE(graph, nullptr);
    const struct {
        const char* scene;
        std::vector<std::string> edges;
    } cases[] = {
        {"scene0", {"scene7|||#333333"}},
        {"scene7", {"scene2|家に入る||#1f5fbf", "scene4|海へ行く||#1f5fbf"}},
        {"scene2", {"scene3|||#888888", "scene5|猫フラグ 1||#b35900", "scene6||dashed|#7b3fa0"}},
        {"scene3", {"scene5|||#333333"}},
        {"scene4", {"missing0|||#333333", "scene7|0 0 160 100||#2e8b57"}},
        {"scene5", {}},
        {"scene1", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(EdgesOut(graph.get(), c.scene), c.edges) << c.scene;

    // Falling into an automatic split joins the two nodes; an ordinary
    // fall-through is dotted.
    Agedge_t* join =
        agedge(graph.get(), Node(graph.get(), "scene2"), Node(graph.get(), "scene3"), nullptr, 0);
    // agedge with create flag 0 finds the existing scene2 to scene3 edge rather than adding one.
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(Attribute(join, "arrowhead"), "none");
    EXPECT_EQ(Attribute(join, "penwidth"), "4");
    // A two-scene story with a single fall-through shows the dotted grey style apart from the
    // automatic-split join.
    StoryGraph plain;
    plain.Scenes = {Scene("a", 1), Scene("b", 2)};
    plain.Edges = {Edge(0, 1, EdgeKind::kFallThrough)};
    const ReadGraph read_plain = ReadDot(StoryMapDot(plain));
    EXPECT_EQ(EdgesOut(read_plain.get(), "scene0"),
              std::vector<std::string>{"scene1||dotted|#888888"});
}

TEST(StoryMapDot, OneNodePerSceneWithItsMarksAndOnePerMissingLabel) {
    StoryGraph story = SmallStory();
    // This second edge goes to a label the story already lacks, so the count of one missing node
    // shows that missing labels share one node.
    story.Edges.push_back(
        Edge(3, kNoScene, EdgeKind::kGosub, "", "おわり"));  // the same missing label
    const ReadGraph graph = ReadDot(StoryMapDot(story));
    ASSERT_NE(graph, nullptr);
    int scenes = 0, missing = 0;
    for (Agnode_t* node = agfstnode(graph.get()); node != nullptr;
         node = agnxtnode(graph.get(), node)) {
        const std::string name = agnameof(node);
        if (name.rfind("scene", 0) == 0) ++scenes;
        if (name.rfind("missing", 0) == 0) ++missing;
        // Every node except the legend carries an id equal to its name.
        if (name.rfind("legend", 0) != 0) {
            EXPECT_EQ(Attribute(node, "id"), name);
        }
    }
    EXPECT_EQ(scenes, 8);
    EXPECT_EQ(missing, 1);
    EXPECT_NE(Attribute(Node(graph.get(), "missing0"), "label").find("「おわり」"),
              std::string::npos);

    const struct {
        const char* scene;
        std::vector<std::string> texts;
        const char* colour;
    } cases[] = {
        {"scene0", {"開始", "<B>タイトル</B>", "8行目", "ようこそ。これは小さな物…"}, kStartColour},
        {"scene1", {"到達不能", "ラベル二重定義", "<B>丘</B>", "13行目"}, kErrorColour},
        {"scene3", {"<B>(自動分割)</B>", "40行目", "続きの本文"}, "#555555"},
        {"scene5", {"終わり", "<B>結末</B>"}, kEndingColour},
    };
    for (const auto& c : cases) {
        Agnode_t* node = Node(graph.get(), c.scene);
        const std::string label = Attribute(node, "label");
        for (const std::string& text : c.texts) {
            EXPECT_NE(label.find(text), std::string::npos)
                << c.scene << ": " << text << " in " << label;
        }
        EXPECT_EQ(Attribute(node, "color"), c.colour) << c.scene;
        EXPECT_EQ(Attribute(node, "fontname"), kMapFontName);
    }
    // The ending scene gets a double border, and the unreachable, duplicated scene1 a fill colour.
    EXPECT_EQ(Attribute(Node(graph.get(), "scene5"), "peripheries"), "2");
    EXPECT_EQ(Attribute(Node(graph.get(), "scene1"), "fillcolor"), "#ffe08a");
}

// Quotes, angle brackets and ampersands in names, texts and edge labels come out as HTML entities,
// while backslashes stay as literal characters.
TEST(StoryMapDot, TextsThatMeanSomethingToDotStayText) {
    StoryGraph story;
    story.Scenes = {Scene("a\"b<c>&d\\n", 1, "\\\"<BR/>"), Scene("x", 2)};
    story.Edges = {Edge(0, 1, EdgeKind::kChoice, "\"はい\" & <いいえ>", "x")};
    const ReadGraph graph = ReadDot(StoryMapDot(story));
    ASSERT_NE(graph, nullptr);
    const std::string label = Attribute(Node(graph.get(), "scene0"), "label");
    EXPECT_NE(label.find("a&quot;b&lt;c&gt;&amp;d\\n"), std::string::npos) << label;
    EXPECT_NE(label.find("\\&quot;&lt;BR/&gt;"), std::string::npos) << label;
    EXPECT_EQ(EdgesOut(graph.get(), "scene0"),
              std::vector<std::string>{"scene1|&quot;はい&quot; &amp; &lt;いいえ&gt;||#1f5fbf"});
}

// The empty map, the full map and the overview each hold one legend node, with an entry for every
// edge kind and mark and no edges out.
TEST(StoryMapDot, LegendIsOneNodeShowingEveryEdgeKindAndMark) {
    const StoryOverview overview = BuildOverview(SmallStory(), 3);
    for (const std::string& dot : {StoryMapDot(StoryGraph{}), StoryMapDot(SmallStory()),
                                   StoryOverviewDot(SmallStory(), overview)}) {
        const ReadGraph graph = ReadDot(dot);
        ASSERT_NE(graph, nullptr);
        std::vector<std::string> legend_nodes;
        for (Agnode_t* node = agfstnode(graph.get()); node != nullptr;
             node = agnxtnode(graph.get(), node)) {
            if (std::string(agnameof(node)).rfind("legend", 0) == 0) {
                legend_nodes.push_back(agnameof(node));
            }
        }
        ASSERT_EQ(legend_nodes, std::vector<std::string>{"legend"});
        const std::string label = Attribute(Node(graph.get(), "legend"), "label");
        for (const char* name :
             {"JUMP", "CHOICE / CHOICE2 の選択肢", "FLAGJUMP (フラグ 値)",
              "JUMPINRECT (タップ範囲)", "GOSUB (RETURN で戻る)", "次のシーンへ続く",
              "自動分割でつながる", "開始", "終わり (END)", "到達不能", "ラベル二重定義",
              "(自動分割)", "見つからないラベル"}) {
            EXPECT_NE(label.find(name), std::string::npos) << name;
        }
        EXPECT_EQ(agfstout(graph.get(), Node(graph.get(), "legend")), nullptr);
    }
}

TEST(StoryOverviewDot, OneNodePerBoxNamedByItsEndsAndOneBundledEdgePerPair) {
    // 0 -> 1 -> 2 -> 3 is a run; 3 chooses 4 twice (two options to one
    // scene) and 5; 4 and 5 jump to a missing label.
    StoryGraph story;
    for (int i = 0; i < 6; ++i) story.Scenes.push_back(Scene("s" + std::to_string(i), 1 + i));
    story.Scenes[0].Start = true;
    story.Scenes[2].Ending = false;
    story.Edges = {Edge(0, 1, EdgeKind::kJump),
                   Edge(1, 2, EdgeKind::kFallThrough),
                   Edge(2, 3, EdgeKind::kJump),
                   Edge(3, 4, EdgeKind::kChoice, "a"),
                   Edge(3, 4, EdgeKind::kChoice, "b"),
                   Edge(3, 5, EdgeKind::kChoice, "c"),
                   Edge(4, kNoScene, EdgeKind::kJump, "", "無い"),
                   Edge(5, kNoScene, EdgeKind::kJump, "", "無い")};
    // The four-scene run becomes box0. The two choices from s3 to s4 become one bundled edge whose
    // width and tooltip carry the count 2.
    const StoryOverview overview = BuildOverview(story);
    const ReadGraph graph = ReadDot(StoryOverviewDot(story, overview));
    ASSERT_NE(graph, nullptr);
    const std::string run = Attribute(Node(graph.get(), "box0"), "label");
    EXPECT_NE(run.find("s0 → s3</B>, 4 scenes"), std::string::npos) << run;
    EXPECT_NE(run.find("開始"), std::string::npos) << run;
    EXPECT_EQ(Attribute(Node(graph.get(), "box0"), "id"), "box0");
    EXPECT_EQ(EdgesOut(graph.get(), "box0"),
              (std::vector<std::string>{"box1|||#1f5fbf", "box2|||#1f5fbf"}));
    const Agedge_t* bundle = agfstout(graph.get(), Node(graph.get(), "box0"));
    // The bundle to box1 is picked by its head, since the test does not rely on the order of
    // box0's edges.
    if (std::string(agnameof(aghead(const_cast<Agedge_t*>(bundle)))) != "box1") {
        bundle = agnxtout(graph.get(), const_cast<Agedge_t*>(bundle));
    }
    EXPECT_EQ(Attribute(const_cast<Agedge_t*>(bundle), "penwidth"), "2.00");
    EXPECT_EQ(Attribute(const_cast<Agedge_t*>(bundle), "tooltip"), "2");
    // In the overview, the missing label's node is named "missing" instead of missing0.
    EXPECT_EQ(EdgesOut(graph.get(), "box1"), std::vector<std::string>{"missing|||#333333"});
    EXPECT_EQ(Attribute(graph.get(), "concentrate"), "true");
}

// Counts UTF-8 characters and adds "…" only when text was cut, so a count of 0 on non-empty text
// gives "…" alone.
TEST(FirstCharacters, CountsCharactersNotBytes) {
    const struct {
        const char* text;
        int count;
        const char* shown;
    } cases[] = {
        {"いい天気。ソラがとても青い。", 5, "いい天気。…"},
        {"いい天気。", 5, "いい天気。"},
        {"abcdef", 3, "abc…"},
        {"", 3, ""},
        {"a漢b", 0, "…"},
    };
    for (const auto& c : cases) EXPECT_EQ(FirstCharacters(c.text, c.count), c.shown) << c.text;
}

// A single ASCII space between words is kept. Spaces at either end become ␣ and every full-width
// space becomes □. HasHiddenBlanks is true exactly when the shown form differs from the label.
TEST(LabelWithVisibleBlanks, MarksEveryFullWidthBlankAndBlanksAtTheEnds) {
    const struct {
        const char* label;
        const char* shown;
    } cases[] = {
        // A blank between words shows as one; blanks at the ends and every
        // full-width blank are marked.
        {"森　の家", "森□の家"},
        {"　　", "□□"},
        {"森 の家", "森 の家"},
        {" 森の家  ", "␣森の家␣␣"},
        {"   ", "␣␣␣"},
        {"森の家", "森の家"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LabelWithVisibleBlanks(c.label), c.shown) << c.label;
        EXPECT_EQ(HasHiddenBlanks(c.label), std::string(c.label) != c.shown) << c.label;
    }
}

// Scenes named "森　家", "森 家" and "森家", and a jump to the label with a
// full-width blank at its end, never look alike on the map: the hidden
// blanks are marks in a colour of their own, which the legend explains.
TEST(StoryMapDot, LabelsShowTheirHiddenBlanksByColouredMarks) {
    StoryGraph story;
    // The fourth scene already holds a real □, which stays plain, so only the coloured marks stand
    // for hidden blanks.
    story.Scenes = {Scene("森　家", 1), Scene("森 家", 2), Scene("森家", 3), Scene("森□家", 4)};
    story.Edges = {Edge(0, kNoScene, EdgeKind::kJump, "", "森家　")};
    const std::string mark =
        std::string("<FONT COLOR=\"") + kBlankMarkColour + "\">" + "□" + "</FONT>";
    const ReadGraph graph = ReadDot(StoryMapDot(story));
    ASSERT_NE(graph, nullptr);
    EXPECT_NE(Attribute(Node(graph.get(), "scene0"), "label").find("<B>森" + mark + "家</B>"),
              std::string::npos);
    EXPECT_NE(Attribute(Node(graph.get(), "scene1"), "label").find("<B>森 家</B>"),
              std::string::npos);
    EXPECT_NE(Attribute(Node(graph.get(), "scene3"), "label").find("<B>森□家</B>"),
              std::string::npos);
    EXPECT_NE(Attribute(Node(graph.get(), "missing0"), "label").find("「森家" + mark + "」"),
              std::string::npos);
    EXPECT_NE(Attribute(Node(graph.get(), "legend"), "label").find("ラベルの全角空白"),
              std::string::npos);

    // The overview's labels mark hidden blanks the same way.
    const StoryOverview overview = BuildOverview(story, 3);
    const ReadGraph read_overview = ReadDot(StoryOverviewDot(story, overview));
    ASSERT_NE(read_overview, nullptr);
    std::string labels;
    for (Agnode_t* node = agfstnode(read_overview.get()); node != nullptr;
         node = agnxtnode(read_overview.get(), node))
        labels += Attribute(node, "label");
    EXPECT_NE(labels.find("森" + mark + "家"), std::string::npos) << labels;

    // A map without such labels keeps its legend short.
    const ReadGraph plain = ReadDot(StoryMapDot(SmallStory()));
    EXPECT_EQ(Attribute(Node(plain.get(), "legend"), "label").find("全角空白"), std::string::npos);
}
