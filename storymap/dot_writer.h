#pragma once

#include <string>

#include "story_graph.h"

namespace kora::storymap {

// The font every text of the map is set in. It must hold the Japanese
// characters of labels and story text; Debian's fonts-ipafont-gothic has it.
inline constexpr const char* kMapFontName = "IPAGothic";

// How many characters of a scene's first text item its node shows.
inline constexpr int kFirstTextShown = 12;

// The map as a Graphviz DOT graph, UTF-8: one node per scene (its name and
// its SVG element id are "scene" and the scene's index), one node per label
// that names no scene ("missing" and a number), one edge per way between
// scenes, and a legend of every edge and scene style.
std::string StoryMapDot(const StoryGraph& graph);

}  // namespace kora::storymap
