/*
 * Reads a scenario file and builds its story graph. Only a failed file read is reported, as path
 * and reason, with ok left false.
 */
#include "storymap/story_reading.h"

#include <filesystem>

#include "platform/file_helpers.h"
#include "storymap/story_builder.h"
#include "translator/scenario.h"

namespace kora::storymap {

StoryReading ReadStoryFile(const std::string& source_path) {
    StoryReading reading;
    std::string bytes;
    if (const FileStatus read = ReadWholeFile(source_path, bytes); !read) {
        reading.failure = read.failure.path + ": " + read.failure.reason;
        return reading;
    }
    ReadOptions options;
    // The scenario is read with the file's own folder as its image folder.
    options.ImageFolder = std::filesystem::path(source_path).parent_path();
    reading.graph = BuildStoryGraph(ReadScenario(bytes, options));
    reading.ok = true;
    return reading;
}

}  // namespace kora::storymap
