#pragma once

#include <string>

namespace kora::cli {

// A path written so that pasting it into the system's usual command line
// gives the same path back: double quotes on Windows (cmd.exe), single
// quotes on POSIX shells. A path of plain characters stays as it is.
std::string QuotedForShell(const std::string& path);

}  // namespace kora::cli
