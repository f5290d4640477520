#pragma once

#include <string>
#include <vector>

namespace kora::cli {

// `korac translate SOURCE [options]`; returns the exit status.
int RunTranslateCommand(const std::vector<std::string>& arguments);

}  // namespace kora::cli
