#pragma once

#include <string>

#include "storymap/graphviz_render.h"
#include "storymap/story_graph.h"

namespace kora::storymap {

// Bounds on the work Graphviz's dot does, written into the graph: how many
// rounds of network simplex per node (rank and position) and how hard it
// tries to remove crossings. Zero leaves Graphviz's own default.
struct LayoutLimits {
    double NetworkSimplexFactor = 0;  // nslimit and nslimit1
    double CrossingFactor = 0;        // mclimit
    int SearchSize = 0;               // searchsize
};

// The graph attributes for the limits, each starting with ", ".
std::string LayoutLimitAttributes(const LayoutLimits& limits);

// What laying a story out with dot will cost: its scenes, the edges, and the
// points dot adds where an edge passes ranks, which is where its crossing
// removal spends its time. Ranks are estimated as dot finds them: the
// longest path from a source once the edges that close loops are reversed.
struct LayoutCost {
    size_t Nodes = 0;
    size_t Edges = 0;
    size_t PassingPoints = 0;
    // One figure to compare with a budget: nodes and passing points, and the
    // crossings their edges can make grow with their product with the edges.
    double Total() const;
};

LayoutCost RankedLayoutCost(const StoryGraph& graph);

// The most a drawing may cost before dot would take more than a few seconds.
inline constexpr double kRankedLayoutBudget = 4.0e5;
// The most scenes a full drawing shows before the overview reads better.
inline constexpr size_t kMostScenesDrawnInFull = 150;

enum class MapKind {
    kFull,      // every scene
    kOverview,  // runs, loops and sections folded into boxes
};

struct LayoutPlan {
    MapKind Kind = MapKind::kFull;
    LayoutEngine Engine = LayoutEngine::kDot;
    LayoutLimits Limits;
};

enum class MapRequest {
    kWholeStory,  // the overview where a full drawing would not read or would take too long
    kEveryScene,  // every scene, with sfdp where dot would take too long
    kPart,        // a part of the story (a box's detail, a scene's neighbourhood) in full
};

// How to draw the graph: the whole story in full with dot while it is small
// and cheap enough, its overview otherwise; every scene or a part with dot
// when it fits the budget and with sfdp when it does not. An overview that
// would be a single box is no overview: the story is drawn in full.
LayoutPlan PlanLayout(const StoryGraph& graph, MapRequest request, size_t overview_boxes);

}  // namespace kora::storymap
