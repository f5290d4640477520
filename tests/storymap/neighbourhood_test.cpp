// --from and --depth: the part of the story ahead of one scene.
#include <gtest/gtest.h>

#include "storymap/neighbourhood.h"
#include "tests/storymap/story_fixture.h"

using namespace kora::storymap;
using kora::storymap::fixture::Names;
using kora::storymap::fixture::SmallStory;

namespace {

// Each edge as "from>to:text", by scene names, missing labels by theirs.
std::vector<std::string> EdgeNames(const StoryGraph& graph) {
    std::vector<std::string> edges;
    for (const StoryEdge& edge : graph.Edges) {
        const std::string to =
            edge.To == kNoScene ? "?" + edge.TargetLabel : SceneName(graph.Scenes[edge.To]);
        edges.push_back(SceneName(graph.Scenes[edge.From]) + ">" + to + ":" + edge.Text);
    }
    return edges;
}

std::vector<std::string> Beyond(const StoryGraph& graph) {
    std::vector<std::string> names;
    for (const StoryScene& scene : graph.Scenes) {
        if (scene.LeadsBeyond) names.push_back(SceneName(scene));
    }
    return names;
}

}  // namespace

TEST(Neighbourhood, KeepsTheScenesWithinTheDepthInSourceOrder) {
    struct Case {
        int scene;
        int depth;
        std::vector<std::string> names;
        std::vector<std::string> beyond;
    } cases[] = {
        {7, 0, {"丘"}, {"丘"}},
        {7, 1, {"家", "海", "丘"}, {"家"}},
        {7, 2, {"家", "(自動分割)", "海", "結末", "鳴き声", "丘"}, {}},
        {5, 3, {"結末"}, {}},  // an ending leads nowhere
        {0, 99, {"タイトル", "家", "(自動分割)", "海", "結末", "鳴き声", "丘"}, {}},
    };
    const StoryGraph graph = SmallStory();
    for (const Case& c : cases) {
        const StoryGraph part = Neighbourhood(graph, c.scene, c.depth);
        EXPECT_EQ(Names(part), c.names) << c.scene << " " << c.depth;
        EXPECT_EQ(Beyond(part), c.beyond) << c.scene << " " << c.depth;
    }
}

TEST(Neighbourhood, KeepsTheEdgesAmongTheKeptScenesRenumbered) {
    const StoryGraph part = Neighbourhood(SmallStory(), 7, 1);
    // 海 still jumps back to 丘 and to the missing label; 家's edges lead
    // beyond the map and are left out.
    EXPECT_EQ(EdgeNames(part), (std::vector<std::string>{"丘>家:家に入る", "丘>海:海へ行く",
                                                         "海>丘:0 0 160 100", "海>?おわり:"}));
    for (const StoryEdge& edge : part.Edges) {
        ASSERT_LT(edge.From, static_cast<int>(part.Scenes.size()));
        ASSERT_LT(edge.To, static_cast<int>(part.Scenes.size()));
    }
}
