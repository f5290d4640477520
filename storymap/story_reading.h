#pragma once

#include <string>

#include "storymap/story_graph.h"

namespace kora::storymap {

// The story graph of a scenario file, or why there is none. Mistakes in the
// scenario do not stop it: a label that names no scene is drawn as such.
struct StoryReading {
    bool ok = false;
    StoryGraph graph;
    std::string failure;  // the file and the reason, for the person
    explicit operator bool() const { return ok; }
};

StoryReading ReadStoryFile(const std::string& source_path);

}  // namespace kora::storymap
