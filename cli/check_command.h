#pragma once

#include <string>
#include <vector>

namespace kora::cli {

// `korac check PROJECT|SOURCE [--format text|json] [--werror]`; returns 0
// when no error was found, 1 when one was, 2 for a wrong command line.
int RunCheckCommand(const std::vector<std::string>& arguments);

}  // namespace kora::cli
