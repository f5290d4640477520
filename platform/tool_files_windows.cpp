#include "platform/tool_files.h"

#include "platform/file_helpers.h"

namespace kora {

const char* const kPilrcFileName = "pilrc.exe";
const char* const kBuildPrcFileName = "build-prc.exe";

// The original tools are Cygwin programs that load cygwin1.dll from their
// own folder; the tools shipped with kora are linked statically and need no
// run-time library. So cygwin1.dll travels with the tools when the program
// folder holds one, and is not asked for otherwise.
const std::vector<std::string>& ToolFileNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> found = {kBuildPrcFileName, kPilrcFileName};
        const std::string runtime = "cygwin1.dll";
        if (FileExists(ProgramFolder() + kPathSeparator + runtime)) found.push_back(runtime);
        return found;
    }();
    return names;
}

}  // namespace kora
