#pragma once

#include <string>

#include "storymap/layout_plan.h"
#include "storymap/story_graph.h"
#include "storymap/story_overview.h"

namespace kora::storymap {

// A map ready for Graphviz: what it shows, the DOT text and the engine that
// lays it out within a few seconds.
struct PreparedMap {
    MapKind Kind = MapKind::kFull;
    LayoutEngine Engine = LayoutEngine::kDot;
    std::string Dot;
    StoryOverview Overview;  // the boxes, for an overview
};

// Chooses the drawing by its cost (see PlanLayout) and writes its DOT text.
PreparedMap PrepareMap(const StoryGraph& graph, MapRequest request);

}  // namespace kora::storymap
