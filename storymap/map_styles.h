#pragma once

#include <string>

#include "storymap/story_graph.h"

namespace kora::storymap {

// The DOT attributes that draw each kind of edge and scene, shared by the
// map and its legend so that the legend always shows what the map draws.

// Attributes of an edge of the kind, without its label.
std::string EdgeStyle(EdgeKind kind);
// What the legend calls the kind.
std::string EdgeKindName(EdgeKind kind);
// Falling into an automatic split: the two nodes drawn as one scene.
std::string SplitJoinStyle();

// Attributes of a scene's node for its marks, without its label.
std::string SceneStyle(const StoryScene& scene);
// Attributes of the node that stands for a label naming no scene.
std::string MissingLabelStyle();

// The colours the marks are known by.
inline constexpr const char* kStartColour = "#2e7d32";
inline constexpr const char* kEndingColour = "#3949ab";
inline constexpr const char* kWarningColour = "#b36b00";
inline constexpr const char* kErrorColour = "#c62828";
inline constexpr const char* kQuietColour = "#666666";
// The marks that show the blanks of a label.
inline constexpr const char* kBlankMarkColour = "#d81b60";

// The fills of the overview's boxes that hold more than one scene.
inline constexpr const char* kRunFill = "#f2f2f2";
inline constexpr const char* kLoopFill = "#fff3e0";
inline constexpr const char* kSectionFill = "#e8f1fb";
inline constexpr const char* kGroupFill = "#e0f2f1";

}  // namespace kora::storymap
