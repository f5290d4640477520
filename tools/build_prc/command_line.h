#pragma once

#include <string>
#include <vector>

#include "tools/common/result.h"

namespace kora::prc {

struct BuildPrcCommand {
    std::string output_path;
    std::string name;
    std::string creator;
    std::string type = "appl";
    std::vector<std::string> inputs;
};

// build-prc [-t TYPE] OUTPUT.prc NAME CRID FILE...; options may stand
// anywhere. NAME, CRID and TYPE are kept as the bytes given.
tools::Result<BuildPrcCommand> ParseBuildPrcArguments(const std::vector<std::string>& arguments);

inline constexpr const char* kBuildPrcUsage =
    "usage: build-prc [-t TYPE] OUTPUT.prc NAME CRID FILE...";

}  // namespace kora::prc
