#include "map_command.h"

#include <charconv>
#include <iostream>
#include <optional>

#include "command_options.h"
#include "dot_writer.h"
#include "file_helpers.h"
#include "graphviz_render.h"
#include "neighbourhood.h"
#include "project_source.h"
#include "story_reading.h"
#include "text_suffix.h"
#include "usage.h"

namespace kora::cli {
namespace {

enum class MapFile { kSvg, kPng, kDot };

struct MapOptions {
    std::string input;
    std::string output;
    MapFile kind = MapFile::kSvg;
    std::optional<std::string> from;  // the scene the map starts from
    int depth = -1;                   // -1: not given
};

// The depth a --from without --depth draws.
constexpr int kDefaultDepth = 3;

bool ParseDepth(const std::string& text, int& depth) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, depth);
    return error == std::errc() && stop == end && depth >= 0;
}

bool ParseOptions(const std::vector<std::string>& arguments, MapOptions& options) {
    std::optional<std::string> depth;
    if (!CommandOptions("project or source")
             .Value("-o", options.output)
             .Value("--output", options.output)
             .Value("--from", options.from)
             .Value("--depth", depth)
             .Parse(arguments, options.input))
        return false;
    if (depth && !ParseDepth(*depth, options.depth)) {
        UsageError("--depth needs a whole number of steps, 0 or more, not " + *depth);
        return false;
    }
    if (options.output.empty()) return true;
    if (EndsWithIgnoringAsciiCase(options.output, ".png")) {
        options.kind = MapFile::kPng;
    } else if (EndsWithIgnoringAsciiCase(options.output, ".dot")) {
        options.kind = MapFile::kDot;
    } else if (!EndsWithIgnoringAsciiCase(options.output, ".svg")) {
        UsageError("the map's file must end in .svg, .png or .dot: " + options.output);
        return false;
    }
    return true;
}

}  // namespace

int RunMapCommand(const std::vector<std::string>& arguments) {
    MapOptions options;
    if (!ParseOptions(arguments, options)) return kExitUsage;

    const ProjectSource source = SourceOfArgument(options.input);
    if (!source.ok) {
        std::cerr << "korac: " << source.failure << "\n";
        return kExitUsage;
    }
    if (!source.note.empty()) std::cerr << "korac: note: " << source.note << "\n";
    if (options.output.empty()) options.output = source.source + ".svg";

    storymap::StoryReading story = storymap::ReadStoryFile(source.source);
    if (!story) {
        std::cerr << "korac: " << story.failure << "\n";
        return kExitTranslationFailed;
    }
    storymap::StoryGraph graph = std::move(story.graph);
    if (options.from || options.depth >= 0) {
        // Without --from the part ahead of the start scene is drawn.
        const int centre = options.from           ? storymap::FindScene(graph, *options.from)
                           : graph.Scenes.empty() ? storymap::kNoScene
                                                  : 0;
        if (centre == storymap::kNoScene) {
            std::cerr << "korac: "
                      << (options.from ? "no scene is labelled " + *options.from
                                       : std::string("the scenario has no scenes"))
                      << "\n";
            return kExitUsage;
        }
        graph = storymap::Neighbourhood(graph, centre,
                                        options.depth >= 0 ? options.depth : kDefaultDepth);
    }

    std::string bytes = storymap::StoryMapDot(graph);
    if (options.kind != MapFile::kDot) {
        const storymap::RenderedMap map = storymap::RenderMap(
            bytes, storymap::EngineForSceneCount(graph.Scenes.size()),
            options.kind == MapFile::kPng ? storymap::MapFormat::kPng : storymap::MapFormat::kSvg);
        if (!map) {
            std::cerr << "korac: " << map.failure << "\n";
            return kExitMapFailed;
        }
        bytes = map.bytes;
    }
    if (const FileStatus written = WriteFileReplacing(options.output, bytes); !written) {
        std::cerr << "korac: " << written.failure.path << ": " << written.failure.reason << "\n";
        return kExitMapFailed;
    }
    return kExitSuccess;
}

}  // namespace kora::cli
