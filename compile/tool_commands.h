#pragma once

#include <string>
#include <vector>

namespace kora {

// A tool's start: the argument vector it is started with, and the command
// line text as it would be typed, for display and logs. The text quotes as
// the old command lines did; only the vector is ever executed.
struct ToolCommand {
    std::vector<std::string> arguments;
    std::string text;
};

// pilrc, given the resource script's file name exactly as it was written.
ToolCommand PilrcCommand(const std::string& script_file_name);

enum class DatabaseKind { kStandalone, kData };

struct BuildPrcInputs {
    DatabaseKind kind = DatabaseKind::kStandalone;
    std::string output_file;      // UTF-8, a file name in the current folder
    std::string palm_name;        // UTF-8, as typed; shown escaped in the text
    std::string palm_name_bytes;  // Shift-JIS bytes, given to the tool unescaped
    std::string creator_id;       // UTF-8
    std::vector<std::string> grc_files;
    std::vector<std::string> bin_files;
};

ToolCommand BuildPrcCommand(const BuildPrcInputs& inputs);

}  // namespace kora
