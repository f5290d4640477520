#pragma once

#include <cstddef>
#include <vector>

#include "storymap/story_graph.h"

namespace kora::storymap {

// The most boxes an overview draws, and the most scenes a full drawing
// shows before it stops being readable.
inline constexpr size_t kMostOverviewBoxes = 150;

// The most scenes that loop among themselves drawn as one box; the scenes of
// a larger loop are boxed as if it had none.
inline constexpr size_t kLargestLoopBox = 24;

// Boxes joined along the ways between them: scenes of one group lie at most
// this many scenes apart in the source, and a group holds at most this many
// times the even share of the story's scenes among the boxes.
inline constexpr int kGroupReach = 10;
inline constexpr int kGroupShares = 3;

enum class BoxKind {
    kScene,    // one scene
    kRun,      // scenes that only lead into each other, one after the other
    kLoop,     // scenes that loop among themselves
    kSection,  // neighbouring boxes of the source joined to keep the overview small
    kGroup,    // boxes joined along the ways between them, near each other in the source
};

struct OverviewBox {
    BoxKind Kind = BoxKind::kScene;
    // Its scenes: a run in the order they are played, any other in source order.
    std::vector<int> Scenes;
    // The scene shown first and last in its name: where a run begins and
    // ends, the first and last scene of the source otherwise.
    int First = 0;
    int Last = 0;
};

// Every way from one box to another, bundled: how many edges, and their kind
// when they are all of one.
struct OverviewEdge {
    int From = 0;
    int To = 0;  // a box, or kNoScene for labels that name no scene
    int Count = 0;
    bool MixedKinds = false;
    EdgeKind Kind = EdgeKind::kJump;
};

struct StoryOverview {
    std::vector<OverviewBox> Boxes;
    std::vector<OverviewEdge> Edges;
    std::vector<int> BoxOfScene;  // for every scene, the box that holds it
};

// The story folded into at most most_boxes boxes (when it has at least that
// many scenes): runs of scenes that only lead into each other become one box,
// scenes that loop among themselves one box; when that is still too many,
// boxes are joined along the ways between them into groups, and only when
// that too leaves too many, neighbouring boxes in source order into sections.
StoryOverview BuildOverview(const StoryGraph& graph, size_t most_boxes = kMostOverviewBoxes);

// The overview as a graph of its own, one scene per box and one edge per
// bundle (to missing labels left out), to weigh what drawing it costs.
StoryGraph OverviewGraph(const StoryGraph& graph, const StoryOverview& overview);

// The scenes of a box and every scene one step from them, with the edges
// among them, for drawing the box in detail. Scenes that lead on to scenes
// left out are marked LeadsBeyond. scene_of_part maps back to the graph.
StoryGraph BoxDetail(const StoryGraph& graph, const std::vector<int>& scenes,
                     std::vector<int>* scene_of_part = nullptr);

}  // namespace kora::storymap
