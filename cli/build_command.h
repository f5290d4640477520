#pragma once

#include <string>
#include <vector>

namespace kora::cli {

// `korac build PROJECT [--standalone] [--overwrite] [--install]`; returns the
// exit status.
int RunBuildCommand(const std::vector<std::string>& arguments);

}  // namespace kora::cli
