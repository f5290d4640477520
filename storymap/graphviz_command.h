#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kora::storymap {

// Where Graphviz's dot program is looked for when the map is drawn by the
// installed Graphviz rather than by its libraries (Windows): each folder of
// PATH, then the bin folder of every Graphviz* folder in the program
// folders (C:\Program Files\Graphviz\bin for the usual install).
struct GraphvizPlaces {
    std::string path;                          // the PATH variable's value
    std::vector<std::string> program_folders;  // %ProgramFiles% and the like
};

// The places of this machine.
GraphvizPlaces GraphvizPlacesHere();

// dot.exe's full path, or nothing when Graphviz is not installed there.
std::optional<std::string> FindGraphvizDot(const GraphvizPlaces& places);

// What korac says when there is no Graphviz to draw SVG or PNG with.
extern const char* const kGraphvizMissing;

}  // namespace kora::storymap
