#pragma once

#include <string>
#include <vector>

namespace kora {

// A tool's start: the argument vector it is started with, and the command
// line text as it would be typed, for display and logs. The text quotes as
// the old command lines did; only the vector is ever executed. No file
// argument of the vector can be taken for an option: pilrc's script is
// given as "./NAME", and build-prc's arguments follow "--", so that a name
// on the handheld beginning with "-" reaches it as its literal value.
struct ToolCommand {
    std::vector<std::string> arguments;
    std::string text;
};

// pilrc, given the resource script's file name exactly as it was written,
// in the current folder, and the folder it reads the pictures from.
ToolCommand PilrcCommand(const std::string& script_file_name, const std::string& picture_folder);

enum class DatabaseKind { kStandalone, kData };

struct BuildPrcInputs {
    DatabaseKind kind = DatabaseKind::kStandalone;
    std::string output_file;      // UTF-8, the output field as the text shows it
    std::string built_file;       // UTF-8, the file name build-prc writes
    std::string palm_name;        // UTF-8, as typed; shown escaped in the text
    std::string palm_name_bytes;  // Shift-JIS bytes, given to the tool unescaped
    std::string creator_id;       // UTF-8
    std::vector<std::string> grc_files;
    std::vector<std::string> bin_files;
};

ToolCommand BuildPrcCommand(const BuildPrcInputs& inputs);

}  // namespace kora
