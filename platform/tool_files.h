#pragma once

#include <string>
#include <vector>

namespace kora {

// The outside tools in the program folder, by their file names on this
// platform, and every file that has to travel with them.
extern const char* const kPilrcFileName;
extern const char* const kBuildPrcFileName;
// In the order they are copied: build-prc, pilrc, then their run-time library
// where the platform needs one.
const std::vector<std::string>& ToolFileNames();

}  // namespace kora
