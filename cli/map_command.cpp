/*
 * Runs the map command. It parses the options, turns the argument into a scenario source and
 * refuses to replace a file that does not look like an earlier map. It then reads the story graph,
 * optionally narrows it to the scenes around a start scene and prepares DOT text. For SVG or PNG
 * it renders that text through Graphviz, and it writes the resulting bytes. The output kind
 * follows the output file's extension, defaulting to an SVG named after the source. Each failure
 * prints one 'korac:' line and returns the usage, translation or map exit status.
 */
#include "cli/map_command.h"

#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/command_options.h"
#include "cli/project_source.h"
#include "cli/usage.h"
#include "platform/file_helpers.h"
#include "platform/native_path.h"
#include "platform/text_suffix.h"
#include "storymap/dot_writer.h"
#include "storymap/graphviz_render.h"
#include "storymap/map_drawing.h"
#include "storymap/neighbourhood.h"
#include "storymap/story_reading.h"

namespace kora::cli {
namespace {

// Chosen by ParseOptions from the output file's extension.
enum class MapFile { kSvg, kPng, kDot };

struct MapOptions {
    std::string input;
    std::string output;
    MapFile kind = MapFile::kSvg;
    std::optional<std::string> from;  // the scene the map starts from
    int depth = -1;                   // -1: not given
    bool overwrite = false;           // replace a file that is not a map of ours
    bool full = false;                // every scene, even where the overview is drawn
};

// Whether the file at path is a map this command drew: its graph's name (a
// full map or an overview) in the DOT text or in the title Graphviz writes
// into an SVG. A PNG carries no such mark, and a link is never one.
bool DrawnByMap(const std::string& path, MapFile kind) {
    // The link is examined itself, not followed, so even a link to an earlier map counts as
    // foreign and needs --overwrite. An error reading the status is not treated as a link.
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(NativePath(path), error)))
        return false;
    std::string start;
    // The marks are looked for only within the first 4096 bytes of the file.
    if (!ReadFileStart(path, 4096, start)) return false;
    for (const std::string name : {"story_map", "story_overview"}) {
        // rfind at position 0 is a starts-with test: a DOT file counts only when its very first
        // bytes are the digraph line for one of the two names.
        if (kind == MapFile::kDot && start.rfind("digraph " + name + " {", 0) == 0) return true;
        // The space after the name keeps a title such as 'story_map2' from matching.
        if (kind == MapFile::kSvg && start.find("<!-- Title: " + name + " ") != std::string::npos)
            return true;
    }
    return false;
}

// symlink_status does not follow links, so a dangling link or any other kind of entry also counts
// as something there, not only a regular file.
bool SomethingAt(const std::string& path) {
    std::error_code error;
    return std::filesystem::symlink_status(NativePath(path), error).type() !=
           std::filesystem::file_type::not_found;
}

// The depth a --from without --depth draws.
constexpr int kDefaultDepth = 3;

// from_chars accepts no '+', no spaces and no trailing text, so '+3' and '3 ' fail. '-1' parses
// but fails the depth >= 0 test, and a number beyond int reports an error.
bool ParseDepth(const std::string& text, int& depth) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, depth);
    return error == std::errc() && stop == end && depth >= 0;
}

bool ParseOptions(const std::vector<std::string>& arguments, MapOptions& options) {
    // Kept as text so that a missing --depth leaves depth at -1 while a malformed one can be
    // reported.
    std::optional<std::string> depth;
    if (!CommandOptions("project or source")
             .Value("-o", options.output)
             .Value("--output", options.output)
             .Value("--from", options.from)
             .Value("--depth", depth)
             .Flag("--overwrite", options.overwrite)
             .Flag("--full", options.full)
             .Parse(arguments, options.input))
        return false;
    if (depth && !ParseDepth(*depth, options.depth)) {
        UsageError("--depth needs a whole number of steps, 0 or more, not " + *depth);
        return false;
    }
    // With no output given, the name is set later from the source with .svg, which matches the
    // kSvg default.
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
    // Example: a source 'story.txt' is drawn to 'story.txt.svg'.
    if (options.output.empty()) options.output = source.source + ".svg";

    // A file of the author's under the map's name is never replaced unasked.
    if (!options.overwrite && SomethingAt(options.output) &&
        !DrawnByMap(options.output, options.kind)) {
        std::cerr << "korac: " << options.output
                  << " exists and is not a map korac drew; --overwrite replaces it\n";
        return kExitUsage;
    }

    // The story is read only after the overwrite check, and nothing is written if reading fails.
    storymap::StoryReading story = storymap::ReadStoryFile(source.source);
    if (!story) {
        std::cerr << "korac: " << story.failure << "\n";
        return kExitTranslationFailed;
    }
    storymap::StoryGraph graph = std::move(story.graph);
    storymap::MapRequest request =
        options.full ? storymap::MapRequest::kEveryScene : storymap::MapRequest::kWholeStory;
    // --depth alone also switches to drawing a part of the map, centred on the first scene.
    if (options.from || options.depth >= 0) {
        request = storymap::MapRequest::kPart;
        // Without --from the part ahead of the start scene is drawn.
        const int centre = options.from           ? storymap::FindScene(graph, *options.from)
                           : graph.Scenes.empty() ? storymap::kNoScene
                                                  : 0;
        // kNoScene stands both for an unknown --from label and for a scenario with no scenes; only
        // the message tells them apart.
        if (centre == storymap::kNoScene) {
            std::cerr << "korac: "
                      << (options.from ? "no scene is labelled " + *options.from
                                       : std::string("the scenario has no scenes"))
                      << "\n";
            return kExitUsage;
        }
        // A --from without --depth is given kDefaultDepth, which is 3; --depth 0 passes 0 to
        // Neighbourhood.
        graph = storymap::Neighbourhood(graph, centre,
                                        options.depth >= 0 ? options.depth : kDefaultDepth);
    }

    const storymap::PreparedMap prepared = storymap::PrepareMap(graph, request);
    // PrepareMap can draw an overview of boxes instead of every scene, and this note tells the
    // author how to see the rest.
    if (prepared.Kind == storymap::MapKind::kOverview) {
        std::cerr << "korac: note: " << graph.Scenes.size() << " scenes drawn as an overview of "
                  << prepared.Overview.Boxes.size()
                  << " boxes; --full draws every scene, --from LABEL the scenes ahead of one\n";
    }
    // A .dot output is written as the prepared text. The other kinds replace that text with
    // Graphviz's rendering, using the engine PrepareMap chose.
    std::string bytes = prepared.Dot;
    if (options.kind != MapFile::kDot) {
        const storymap::RenderedMap map = storymap::RenderMap(
            bytes, prepared.Engine,
            options.kind == MapFile::kPng ? storymap::MapFormat::kPng : storymap::MapFormat::kSvg);
        if (!map) {
            std::cerr << "korac: " << map.failure << "\n";
            return kExitMapFailed;
        }
        bytes = map.bytes;
    }
    // Any write failure is reported with its path and reason and returns the map failure status.
    if (const FileStatus written = WriteFileInPlace(options.output, bytes); !written) {
        std::cerr << "korac: " << written.failure.path << ": " << written.failure.reason << "\n";
        return kExitMapFailed;
    }
    return kExitSuccess;
}

}  // namespace kora::cli
