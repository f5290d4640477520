#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/support/test_platform.h"

namespace kora::tools_test {

using ToolRun = testing::ProgramRun;

// Runs one of our tools with an argument vector in `folder` (UTF-8), never
// through a shell, as the build pipeline starts it there.
inline ToolRun RunIn(const std::string& folder, const std::string& program,
                     const std::vector<std::string>& arguments) {
    return testing::RunProgram(program, arguments, folder);
}

// The names (UTF-8) of the ordinary files of a folder, sorted.
inline std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(testing::PathFromUtf8(folder))) {
        if (!entry.is_regular_file()) continue;
        const std::u8string name = entry.path().filename().u8string();
        names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kora::tools_test
