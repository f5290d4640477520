// The overview of a large story: runs, loops and sections as boxes, and the
// edges between boxes bundled; the detail of a box; and the layout chosen by
// what it costs.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "storymap/layout_plan.h"
#include "storymap/story_overview.h"
#include "tests/storymap/story_fixture.h"

using namespace kora::storymap;
using kora::storymap::fixture::Edge;
using kora::storymap::fixture::Scene;

namespace {

StoryGraph Scenes(int count) {
    StoryGraph graph;
    for (int i = 0; i < count; ++i) graph.Scenes.push_back(Scene("s" + std::to_string(i), 1 + i));
    graph.Scenes[0].Start = true;
    return graph;
}

// Each box as its kind letter (S scene, R run, L loop, C section, G group) and its scenes.
std::vector<std::string> Boxes(const StoryOverview& overview) {
    std::vector<std::string> boxes;
    for (const OverviewBox& box : overview.Boxes) {
        std::string text = "SRLCG"[static_cast<int>(box.Kind)] + std::string(":");
        for (int scene : box.Scenes) text += std::to_string(scene) + ",";
        boxes.push_back(text + std::to_string(box.First) + "-" + std::to_string(box.Last));
    }
    return boxes;
}

// Every scene a choice of three scenes at random.
StoryGraph Dense(int count) {
    StoryGraph graph = Scenes(count);
    std::mt19937 random(7);
    for (int i = 0; i < count; ++i) {
        for (int option = 0; option < 3; ++option) {
            graph.Edges.push_back(Edge(i, static_cast<int>(random() % count), EdgeKind::kChoice));
        }
    }
    return graph;
}

}  // namespace

TEST(BuildOverview, FoldsRunsAndLoopsAndBundlesTheirEdges) {
    const struct {
        const char* name;
        int scenes;
        std::vector<std::pair<int, int>> edges;
        std::vector<std::string> boxes;
    } cases[] = {
        // A run played out of source order keeps its order and is named by its ends.
        {"run", 4, {{0, 2}, {2, 1}, {1, 3}}, {"R:0,2,1,3,0-3"}},
        // A choice ends a run; each branch is a run of its own.
        {"branches", 5, {{0, 1}, {0, 3}, {1, 2}, {3, 4}}, {"S:0,0-0", "R:1,2,1-2", "R:3,4,3-4"}},
        // Two ways into a scene end the runs before it.
        {"join", 4, {{0, 2}, {1, 2}, {2, 3}}, {"S:0,0-0", "S:1,1-1", "R:2,3,2-3"}},
        // Scenes that loop among themselves are one box, in source order.
        {"loop",
         5,
         {{0, 1}, {1, 2}, {2, 3}, {3, 1}, {3, 4}},
         {"S:0,0-0", "L:1,2,3,1-3", "S:4,4-4"}},
        // A scene that jumps to itself is still one scene, and can end a run.
        {"self", 2, {{0, 1}, {1, 1}}, {"R:0,1,0-1"}},
    };
    for (const auto& c : cases) {
        StoryGraph graph = Scenes(c.scenes);
        for (const auto& [from, to] : c.edges)
            graph.Edges.push_back(Edge(from, to, EdgeKind::kJump));
        const StoryOverview overview = BuildOverview(graph);
        EXPECT_EQ(Boxes(overview), c.boxes) << c.name;
        // Every scene is in the box that names it.
        for (size_t b = 0; b < overview.Boxes.size(); ++b) {
            for (int scene : overview.Boxes[b].Scenes) {
                EXPECT_EQ(overview.BoxOfScene[scene], static_cast<int>(b)) << c.name;
            }
        }
    }
}

TEST(BuildOverview, AMissingLabelEndsARunAndIsBundledByBox) {
    StoryGraph graph = Scenes(3);
    graph.Edges = {Edge(0, 1, EdgeKind::kJump), Edge(1, kNoScene, EdgeKind::kJump, "", "x"),
                   Edge(1, kNoScene, EdgeKind::kFlagJump, "", "y"), Edge(1, 2, EdgeKind::kJump)};
    const StoryOverview overview = BuildOverview(graph);
    EXPECT_EQ(Boxes(overview), (std::vector<std::string>{"R:0,1,0-1", "S:2,2-2"}));
    ASSERT_EQ(overview.Edges.size(), 2u);
    EXPECT_EQ(overview.Edges[0].To, kNoScene);
    EXPECT_EQ(overview.Edges[0].Count, 2);
    EXPECT_TRUE(overview.Edges[0].MixedKinds);
    EXPECT_EQ(overview.Edges[1].To, 1);
}

// Every scene chooses between the next two: nothing folds into runs.
StoryGraph Forks(int count) {
    StoryGraph graph = Scenes(count);
    for (int i = 0; i + 2 < count; ++i) {
        graph.Edges.push_back(Edge(i, i + 1, EdgeKind::kChoice));
        graph.Edges.push_back(Edge(i, i + 2, EdgeKind::kChoice));
    }
    return graph;
}

TEST(BuildOverview, JoinsBoxesAlongTheirWaysIntoGroupsUpToTheLimit) {
    const StoryGraph graph = Forks(400);
    const StoryOverview overview = BuildOverview(graph, 150);
    EXPECT_LE(overview.Boxes.size(), 150u);
    EXPECT_GE(overview.Boxes.size(), 140u);
    std::vector<int> seen;
    for (const OverviewBox& box : overview.Boxes) {
        seen.insert(seen.end(), box.Scenes.begin(), box.Scenes.end());
        if (box.Kind == BoxKind::kScene) continue;
        ASSERT_EQ(box.Kind, BoxKind::kGroup);
        // No larger than three even shares, its scenes near each other in
        // the source, and every scene reached from the first within it.
        EXPECT_LE(box.Scenes.size(), 3u * 400 / 150);
        EXPECT_LE(box.Last - box.First, static_cast<int>(box.Scenes.size()) * (kGroupReach + 1));
        std::vector<int> reached = {box.First};
        for (size_t at = 0; at < reached.size(); ++at) {
            for (const StoryEdge& edge : graph.Edges) {
                const bool inside = std::count(box.Scenes.begin(), box.Scenes.end(), edge.To) != 0;
                if (edge.From == reached[at] && inside &&
                    std::count(reached.begin(), reached.end(), edge.To) == 0)
                    reached.push_back(edge.To);
            }
        }
        EXPECT_EQ(reached.size(), box.Scenes.size()) << box.First;
    }
    std::sort(seen.begin(), seen.end());
    ASSERT_EQ(seen.size(), 400u);
    for (int i = 0; i < 400; ++i) EXPECT_EQ(seen[i], i);  // each scene once
}

TEST(BuildOverview, JoinsNeighbouringBoxesIntoSectionsUpToTheLimit) {
    // Scenes with no way between them: nothing joins along ways.
    const StoryGraph graph = Scenes(400);
    const StoryOverview overview = BuildOverview(graph, 150);
    EXPECT_LE(overview.Boxes.size(), 150u);
    EXPECT_GE(overview.Boxes.size(), 140u);
    std::vector<int> seen;
    for (const OverviewBox& box : overview.Boxes) {
        EXPECT_EQ(box.Kind, BoxKind::kSection);
        seen.insert(seen.end(), box.Scenes.begin(), box.Scenes.end());
    }
    ASSERT_EQ(seen.size(), 400u);
    for (int i = 0; i < 400; ++i) EXPECT_EQ(seen[i], i);  // in source order, each once
}

TEST(BoxDetail, HoldsTheBoxAndTheScenesOneStepAwayMarkingThoseThatLeadOn) {
    StoryGraph graph = Scenes(6);
    graph.Edges = {Edge(0, 1, EdgeKind::kJump), Edge(1, 2, EdgeKind::kJump),
                   Edge(2, 3, EdgeKind::kJump), Edge(3, 4, EdgeKind::kJump),
                   Edge(4, 5, EdgeKind::kJump)};
    std::vector<int> scene_of_part;
    const StoryGraph part = BoxDetail(graph, {2, 3}, &scene_of_part);
    EXPECT_EQ(scene_of_part, (std::vector<int>{1, 2, 3, 4}));
    ASSERT_EQ(part.Edges.size(), 3u);
    EXPECT_EQ(part.Edges[0].From, 0);
    EXPECT_EQ(part.Edges[2].To, 3);
    EXPECT_FALSE(part.Scenes[0].LeadsBeyond);  // scene 1: its only edge stays
    EXPECT_TRUE(part.Scenes[3].LeadsBeyond);   // scene 4 goes on to 5
}

TEST(PlanLayout, ChoosesByCostNotBySceneCountAlone) {
    StoryGraph chain = Scenes(120);
    for (int i = 0; i + 1 < 120; ++i) chain.Edges.push_back(Edge(i, i + 1, EdgeKind::kJump));
    StoryGraph long_chain = Scenes(400);
    for (int i = 0; i + 1 < 400; ++i) long_chain.Edges.push_back(Edge(i, i + 1, EdgeKind::kJump));
    const StoryGraph dense = Dense(100);

    EXPECT_LT(RankedLayoutCost(chain).Total(), RankedLayoutCost(dense).Total() / 10);
    EXPECT_EQ(RankedLayoutCost(chain).PassingPoints, 0u);

    const struct {
        const char* name;
        const StoryGraph& graph;
        MapRequest request;
        size_t boxes;
        MapKind kind;
        LayoutEngine engine;
    } cases[] = {
        {"small and cheap", chain, MapRequest::kWholeStory, 1, MapKind::kFull, LayoutEngine::kDot},
        {"many scenes", long_chain, MapRequest::kWholeStory, 40, MapKind::kOverview,
         LayoutEngine::kDot},
        {"every scene of many, cheap", long_chain, MapRequest::kEveryScene, 0, MapKind::kFull,
         LayoutEngine::kDot},
        {"few scenes, dense", dense, MapRequest::kWholeStory, 20, MapKind::kOverview,
         LayoutEngine::kDot},
        {"dense, overview of one box", dense, MapRequest::kWholeStory, 1, MapKind::kFull,
         LayoutEngine::kSfdp},
        {"dense part", dense, MapRequest::kPart, 0, MapKind::kFull, LayoutEngine::kSfdp},
    };
    for (const auto& c : cases) {
        const LayoutPlan plan = PlanLayout(c.graph, c.request, c.boxes);
        EXPECT_EQ(plan.Kind, c.kind) << c.name;
        EXPECT_EQ(plan.Engine, c.engine) << c.name;
    }
    // Drawings dot lays out are bounded in its work when they are large.
    EXPECT_EQ(LayoutLimitAttributes(PlanLayout(dense, MapRequest::kWholeStory, 20).Limits),
              ", nslimit=4, nslimit1=4, mclimit=0.5, searchsize=30");
    EXPECT_EQ(LayoutLimitAttributes(PlanLayout(chain, MapRequest::kWholeStory, 1).Limits), "");
}
