#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "compile/compile_request.h"
#include "compile/tool_output.h"
#include "compile/tool_warnings.h"

namespace kora {

// The tools' lines of one compile as the author is told them, and what they
// say about a failure. The resource script is a file of the compile's own
// that the author never sees: a line about it names the field, the picture
// or the scenario line it was made from, and any other mention of it is
// told as what the build was doing.
class ToolLineRelay {
  public:
    // The script's name as the tool was given it, the places the author
    // knows, the source line opening each scene (index 0 unused), and how to
    // read the script, once, when a line first needs it.
    ToolLineRelay(std::string script_name, WarningPlaces places, std::vector<int32_t> scene_lines,
                  std::function<std::string()> read_script);
    ToolLineRelay() = default;

    // The tool whose lines follow.
    void Started(CompileStage stage) { stage_ = stage; }
    std::string ForAuthor(const std::string& line);
    // The message after a tool failed: a full disk says so with what the
    // build was doing; a line about the script that was not about a picture
    // says what was being done and points to the log; otherwise the build's
    // usual message, which asks to check the pictures.
    std::string FailureMessage() const;

  private:
    std::string Doing() const;

    std::string script_name_;
    WarningPlaces places_;
    std::vector<int32_t> scene_lines_;
    std::function<std::string()> read_script_;
    bool script_read_ = false;
    std::string script_;
    CompileStage stage_ = CompileStage::kResourceCompiler;
    bool disk_full_ = false;
    bool script_refused_ = false;
    bool picture_ = false;
};

}  // namespace kora
