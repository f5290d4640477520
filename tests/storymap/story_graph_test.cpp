// The graph model's look-ups: which scene a label names, and the scenes on
// either side of one.
#include <gtest/gtest.h>

#include "tests/storymap/story_fixture.h"

using namespace kora::storymap;
using kora::storymap::fixture::Edge;
using kora::storymap::fixture::Scene;
using kora::storymap::fixture::SmallStory;

TEST(StoryGraph, FindSceneMatchesLabelsAsAJumpDoes) {
    StoryGraph graph = SmallStory();
    graph.Scenes.push_back(Scene("Ｅｎｄ", 90));
    graph.Scenes.push_back(Scene("", 95));
    graph.Scenes.back().Kind = SceneKind::kAutomaticSplit;
    struct Case {
        const char* label;
        int scene;
    } cases[] = {
        {"海", 4},
        {"丘", 7},      // defined twice: the later scene
        {"ｅＮＤ", 8},  // full-width letters fold too
        {"おわり", kNoScene},
        {"", kNoScene},     // an automatic split bears no label
        {"海 ", kNoScene},  // blanks are part of a label
    };
    for (const Case& c : cases) EXPECT_EQ(FindScene(graph, c.label), c.scene) << c.label;
}

TEST(StoryGraph, ScenesOnEitherSideAreDistinctAndInSceneOrder) {
    StoryGraph graph = SmallStory();
    graph.Edges.push_back(Edge(4, 7, EdgeKind::kJump, "", "丘"));  // a second way
    EXPECT_EQ(ScenesLeadingTo(graph, 7), (std::vector<int>{0, 4}));
    EXPECT_EQ(ScenesLeadingTo(graph, 5), (std::vector<int>{2, 3}));
    EXPECT_EQ(ScenesLeadingTo(graph, 1), std::vector<int>{});
    EXPECT_EQ(ScenesLeadingFrom(graph, 2), (std::vector<int>{3, 5, 6}));
    // A jump to a missing label leads to no scene.
    EXPECT_EQ(ScenesLeadingFrom(graph, 4), std::vector<int>{7});
}

TEST(StoryGraph, SceneNameOfAnAutomaticSplit) {
    const StoryGraph graph = SmallStory();
    EXPECT_EQ(SceneName(graph.Scenes[3]), "(自動分割)");
    EXPECT_EQ(SceneName(graph.Scenes[4]), "海");
}
