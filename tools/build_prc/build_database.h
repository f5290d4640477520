#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tools/build_prc/command_line.h"
#include "tools/common/result.h"

namespace kora::prc {

using WarningSink = std::function<void(const std::string&)>;

// Reads the input files, checks the command's values and writes the
// database. The output file appears only complete: it is written under a
// temporary name and renamed, and not at all after an error.
tools::Status BuildDatabase(const BuildPrcCommand& command, uint32_t date, const WarningSink& warn);

}  // namespace kora::prc
