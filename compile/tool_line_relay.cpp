#include "compile/tool_line_relay.h"

#include <utility>

#include "compile/compile_messages.h"

namespace kora {
namespace {

// The system's words for a full disk or an exhausted quota, as the tools
// pass them on (strerror on POSIX, the system's message on Windows).
bool SaysDiskFull(const std::string& line) {
    for (const char* words :
         {"No space left on device", "Disk quota exceeded", "not enough space on the disk",
          "ディスクに十分な空き領域がありません"})
        if (line.find(words) != std::string::npos) return true;
    return false;
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

}  // namespace

ToolLineRelay::ToolLineRelay(std::string script_name, WarningPlaces places,
                             std::vector<int32_t> scene_lines,
                             std::function<std::string()> read_script)
    : script_name_(std::move(script_name)),
      places_(std::move(places)),
      scene_lines_(std::move(scene_lines)),
      read_script_(std::move(read_script)) {}

std::string ToolLineRelay::Doing() const {
    return stage_ == CompileStage::kPrcBuilder ? kBuildingPrcDoing : kCompilingResourcesDoing;
}

std::string ToolLineRelay::ForAuthor(const std::string& tool_line) {
    if (SaysDiskFull(tool_line)) disk_full_ = true;
    if (script_name_.empty()) return tool_line;
    // The script is given to the tool as "./NAME" (".\NAME"), which it
    // repeats.
    std::string line = tool_line;
    for (const char* folder : {"./", ".\\"})
        if (StartsWith(line, folder + script_name_ + ":")) line.erase(0, 2);
    if (!StartsWith(line, script_name_ + ":")) {
        const size_t at = line.find(script_name_);
        if (at == std::string::npos) return line;
        // Another mention of the script: what the build was doing, and the
        // script called what it is to the author.
        size_t from = at;
        if (from >= 2 && line[from - 2] == '.' && (line[from - 1] == '/' || line[from - 1] == '\\'))
            from -= 2;
        line.replace(from, at + script_name_.size() - from, kScriptWord);
        return places_.source_path + ": " + Doing() + ": " + line;
    }
    // A warning stands at an icon's field or against the source.
    if (std::string placed = PlacedToolLine(line, places_); placed != line) return placed;
    if (!script_read_ && read_script_) script_ = read_script_();
    script_read_ = true;
    ScriptOrigins origins;
    origins.script_name = script_name_;
    origins.script = script_;
    origins.source = places_.source_path;
    origins.project = places_.project_path;
    origins.scene_opening_line = [this](int32_t scene) {
        return scene > 0 && static_cast<size_t>(scene) < scene_lines_.size()
                   ? scene_lines_[static_cast<size_t>(scene)]
                   : 0;
    };
    bool picture = false;
    std::string placed = ToolLineForAuthor(line, origins, &picture);
    if (placed == line) {
        line.replace(0, script_name_.size(), kScriptWord);
        return places_.source_path + ": " + Doing() + ": " + line;
    }
    // An error placed at a field or a scenario line; one that stays at the
    // scenario's resources as a whole leaves the cause open.
    const bool placed_somewhere =
        placed.rfind(places_.source_path + ": " + kScenarioResourcesPlace + ":", 0) != 0;
    if (line.find(": error: ") != std::string::npos) {
        picture_ = picture_ || picture;
        script_refused_ = script_refused_ || (!picture && placed_somewhere);
    }
    return placed;
}

std::string ToolLineRelay::FailureMessage() const {
    if (disk_full_) return std::string(kBuildFailedFirstLine) + "\r\n" + Doing() + kDiskFullEnding;
    if (script_refused_ && !picture_)
        return std::string(kBuildFailedFirstLine) + "\r\n" + Doing() + kScriptRefusedEnding;
    return kBuildFailedMessage;
}

}  // namespace kora
