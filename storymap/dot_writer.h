#pragma once

#include <string>

#include "storymap/layout_plan.h"
#include "storymap/story_graph.h"
#include "storymap/story_overview.h"

namespace kora::storymap {

// The font every text of the map is set in. It must hold the Japanese
// characters of labels and story text; Debian's fonts-ipafont-gothic has it.
inline constexpr const char* kMapFontName = "IPAGothic";
// The size, in points, of the map's main text: the names of scenes and boxes.
inline constexpr int kMapFontSize = 11;

// How many characters of a scene's first text item its node shows.
inline constexpr int kFirstTextShown = 12;

// The map as a Graphviz DOT graph, UTF-8: one node per scene (its name and
// its SVG element id are "scene" and the scene's index), one node per label
// that names no scene ("missing" and a number), one edge per way between
// scenes, and a legend of every edge and scene style. The limits bound
// dot's work on it.
std::string StoryMapDot(const StoryGraph& graph, const LayoutLimits& limits = {});

// The overview as a DOT graph: one node per box (its name and SVG element id
// are "box" and the box's index) named by its first and last scene and how
// many it holds, with the marks of its scenes; one edge per bundle of edges
// between two boxes, as thick as it is many; and the legend.
std::string StoryOverviewDot(const StoryGraph& graph, const StoryOverview& overview,
                             const LayoutLimits& limits = {});

}  // namespace kora::storymap
