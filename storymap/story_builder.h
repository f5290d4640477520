#pragma once

#include "storymap/story_graph.h"
#include "translator/scenario.h"

namespace kora::storymap {

// The story graph of a scenario: scene n of the scenario (from 1, where the
// story starts) is scene n - 1 of the graph. Each reference becomes an edge
// in source order, followed by the fall into the next scene when the scene
// does not end with END, JUMP, RETURN, CHOICE or CHOICE2. References before
// the first label belong to no written scene and are left out.
StoryGraph BuildStoryGraph(const Scenario& scenario);

}  // namespace kora::storymap
