#include "tool_files.h"

namespace kora {

const char* const kPilrcFileName = "pilrc.exe";
const char* const kBuildPrcFileName = "build-prc.exe";

const std::vector<std::string>& ToolFileNames() {
    static const std::vector<std::string> names = {kBuildPrcFileName, kPilrcFileName,
                                                   "cygwin1.dll"};
    return names;
}

}  // namespace kora
