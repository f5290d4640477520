/*
 * Names the two POSIX tool files, build-prc first; no run-time library travels with them here.
 */
#include "platform/tool_files.h"

namespace kora {

const char* const kPilrcFileName = "pilrc";
const char* const kBuildPrcFileName = "build-prc";

const std::vector<std::string>& ToolFileNames() {
    static const std::vector<std::string> names = {kBuildPrcFileName, kPilrcFileName};
    return names;
}

}  // namespace kora
