#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kora {

// A tool's output as lines for the translation log, each without its line
// break. A line ends at CR LF, at a CR alone or at an LF alone; text after
// the last break is a line too. Lines come out as UTF-8: a line that already
// is UTF-8 is kept, one in Shift-JIS (the outside tools on Windows write
// their code page) is converted, and any other is passed on as written.
std::vector<std::string> ToolOutputLines(std::string_view output);

// What the author knows a resource script line by: the files the script was
// made from, and the scenario line that opens a scene (by its number).
struct ScriptOrigins {
    std::string script_name;  // as the tool names it, "story.txt.RCP"
    std::string script;       // the script's bytes, Shift-JIS
    std::string source;       // the scenario source
    std::string project;      // the project file
    std::function<int32_t(int32_t scene)> scene_opening_line;
};

// A tool's log line for the author. A line about the resource script
// ("SCRIPT:N: error: TEXT"), a file the author never sees, names instead
// what its line N was made from: "SOURCE:LINE: error: TEXT" for a scene's
// text, "PROJECT: FIELD: error: TEXT" for a setting or a picture of the
// project, "SOURCE: picture FILE: error: TEXT" for a picture of the story,
// and "SOURCE: the scenario's resources: error: TEXT" when none is found.
// Any other line is kept. `picture` is set when the line is about a picture.
inline constexpr const char* kScenarioResourcesPlace = "シナリオのリソース";
std::string ToolLineForAuthor(const std::string& line, const ScriptOrigins& origins,
                              bool* picture = nullptr);

}  // namespace kora
