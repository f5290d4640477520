#pragma once

#include <vector>

#include "storymap/story_graph.h"

namespace kora::storymap {

// The part of a large story that lies ahead of one scene: the scene, every
// scene reached from it in at most depth steps along the edges, and the edges
// among them (and those to missing labels). Scenes with an edge to a scene
// left out are marked LeadsBeyond. A depth of 0 keeps the scene alone.
StoryGraph Neighbourhood(const StoryGraph& graph, int scene, int depth);

// The kept scenes of a story in their order, with the edges among them (and
// those to missing labels); a scene with an edge to a scene left out is
// marked LeadsBeyond. scene_of_part, when given, receives each kept scene's
// index in the whole story.
StoryGraph KeptScenes(const StoryGraph& graph, const std::vector<bool>& kept,
                      std::vector<int>* scene_of_part = nullptr);

}  // namespace kora::storymap
