// The map drawn by the installed Graphviz's dot.exe through its command
// line: Debian builds no Graphviz libraries for Windows.
#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/file_helpers.h"
#include "platform/native_path.h"
#include "platform/process.h"
#include "storymap/graphviz_command.h"
#include "storymap/graphviz_render.h"

namespace kora::storymap {
namespace {

namespace fs = std::filesystem;

// Reads the variable through the wide-character API and converts it to UTF-8 by way of a path, so
// folder names outside ASCII keep their characters; an unset variable gives an empty string.
std::string Variable(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    return value == nullptr ? std::string() : Utf8Path(fs::path(value));
}

// Any error while checking, such as a folder that cannot be read, counts as no file instead of
// throwing.
bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error) && !error;
}

// Trailing newlines are dropped so that a reason taken from dot's own output ends cleanly where it
// is shown.
RenderedMap Failed(std::string why) {
    RenderedMap map;
    map.failure = std::move(why);
    while (!map.failure.empty() && map.failure.back() == '\n') map.failure.pop_back();
    return map;
}

// A file name of this process's own in the temporary folder.
fs::path TemporaryFile(const char* ending) {
    // The atomic counter gives each call in this process its own name, even from several threads,
    // and the process id keeps concurrent processes apart: process 4120's first two calls give
    // kora-map-4120-0.dot and kora-map-4120-1.svg.
    static std::atomic<unsigned> count{0};
    // If no temporary folder can be found, the error is ignored and the file name is joined to an
    // empty path.
    std::error_code error;
    return fs::temp_directory_path(error) / ("kora-map-" + std::to_string(GetCurrentProcessId()) +
                                             "-" + std::to_string(count++) + ending);
}

}  // namespace

const char* const kGraphvizMissing =
    "Graphviz is not installed (no dot.exe on PATH or in C:\\Program Files\\Graphviz\\bin). "
    "SVG and PNG maps are drawn by Graphviz: install it from https://graphviz.org/download/ "
    "and try again, or write the map as -o FILE.dot";

// Three variables are read because the program folders for 32-bit and 64-bit programs differ;
// unset ones are skipped, so program_folders holds from none to three entries, possibly the same
// folder twice.
GraphvizPlaces GraphvizPlacesHere() {
    GraphvizPlaces places;
    places.path = Variable(L"PATH");
    for (const wchar_t* name : {L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432"}) {
        const std::string folder = Variable(name);
        if (!folder.empty()) places.program_folders.push_back(folder);
    }
    return places;
}

// PATH is searched before the program folders, so the first dot.exe on PATH wins over an installed
// copy.
std::optional<std::string> FindGraphvizDot(const GraphvizPlaces& places) {
    size_t start = 0;
    // Stepping start past each ';' with <= also visits an empty last entry: "a;b" yields "a" (0 to
    // 1), then "b" (2 to 3), then start is 4 and the loop ends; an empty PATH yields one empty
    // entry, which is skipped.
    while (start <= places.path.size()) {
        size_t end = places.path.find(';', start);
        if (end == std::string::npos) end = places.path.size();
        std::string folder = places.path.substr(start, end - start);
        // A PATH entry may be quoted; the quotes are stripped so that the folder itself is tested.
        if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"')
            folder = folder.substr(1, folder.size() - 2);
        if (!folder.empty() && IsFile(NativePath(folder) / "dot.exe"))
            return Utf8Path(NativePath(folder) / "dot.exe");
        start = end + 1;
    }
    for (const std::string& programs : places.program_folders) {
        std::error_code error;
        // The error overload keeps a missing or unreadable program folder from throwing; that
        // folder then gives no entries.
        for (const fs::directory_entry& entry :
             fs::directory_iterator(NativePath(programs), error)) {
            const std::string name = Utf8Path(entry.path().filename());
            // rfind at position 0 is a case-sensitive prefix test, so "Graphviz" and names that
            // start with it, such as "Graphviz2.38", match.
            if (name.rfind("Graphviz", 0) != 0) continue;
            const fs::path dot = entry.path() / "bin" / "dot.exe";
            if (IsFile(dot)) return Utf8Path(dot);
        }
    }
    return std::nullopt;
}

// dot.exe reads the DOT text from one temporary file and writes the picture to another; both files
// are removed however the render ends.
RenderedMap RenderMap(std::string_view dot, LayoutEngine engine, MapFormat format) {
    // dot.exe is looked for on every render, so an install made while korac runs is found.
    const std::optional<std::string> program = FindGraphvizDot(GraphvizPlacesHere());
    if (!program) return Failed(kGraphvizMissing);
    const fs::path input = TemporaryFile(".dot");
    const fs::path output = TemporaryFile(format == MapFormat::kPng ? ".png" : ".svg");
    RenderedMap map;
    if (!WriteFileReplacing(Utf8Path(input), std::string(dot))) {
        map = Failed("the map could not be handed to Graphviz: " + Utf8Path(input));
    } else {
        // -K picks the layout engine by its Graphviz name, -T the output format and -o the picture
        // file; the DOT file comes last.
        const RunStatus run = RunAndWait(*program,
                                         {"dot", std::string("-K") + EngineName(engine),
                                          format == MapFormat::kPng ? "-Tpng" : "-Tsvg", "-o",
                                          Utf8Path(output), Utf8Path(input)},
                                         "", [] { return true; });
        // Three failures are told apart: dot.exe did not run to its end, dot exited nonzero (its
        // output becomes the reason), or dot succeeded but no picture could be read.
        if (run.result != RunResult::kFinished) {
            map = Failed(*program + " could not run: " + run.reason);
        } else if (run.exit_code != 0) {
            map = Failed("Graphviz could not draw the map: " + run.output);
        } else if (!ReadWholeFile(Utf8Path(output), map.bytes)) {
            map = Failed("Graphviz wrote no map");
        } else {
            map.ok = true;
        }
    }
    // Removal errors are ignored: an output file that was never written is no failure, and map
    // already holds the result.
    std::error_code ignored;
    fs::remove(input, ignored);
    fs::remove(output, ignored);
    return map;
}

}  // namespace kora::storymap
