#pragma once

#include <string>
#include <vector>

#include "tools/common/result.h"
#include "tools/pilrc/script_reader.h"

namespace kora::pilrc {

struct PilrcCommand {
    // -q is accepted for compatibility; pilrc only ever reports warnings and
    // errors, on standard error.
    bool quiet = false;
    ScriptOptions script;
    std::vector<std::string> include_folders;
    std::string script_path;
    // Empty means the current folder.
    std::string output_folder;
};

// pilrc [-q] [-L LANG]... [-Fj] [-I DIR]... [-o DIR] [--] FILE.rcp [DIR];
// everything after "--" is a file or folder, even when it begins with "-".
tools::Result<PilrcCommand> ParsePilrcArguments(const std::vector<std::string>& arguments);

inline constexpr const char* kPilrcUsage =
    "usage: pilrc [-q] [-L LANG]... [-Fj] [-I DIR]... [-o DIR] [--] FILE.rcp [DIR]";

}  // namespace kora::pilrc
