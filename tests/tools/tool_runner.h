#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kora::tools_test {

struct ToolRun {
    int exit_status = -1;
    std::string output;
    std::string errors;
};

inline std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a command line through the shell in `folder`, as the build pipeline
// would start the tool there.
inline ToolRun RunIn(const std::filesystem::path& folder, const std::string& command_line) {
    const std::filesystem::path out = folder.parent_path() / (folder.filename().string() + ".out");
    const std::filesystem::path err = folder.parent_path() / (folder.filename().string() + ".err");
    const std::string shell = "cd " + Quote(folder.string()) + " && " + command_line + " >" +
                              Quote(out.string()) + " 2>" + Quote(err.string());
    ToolRun run;
    const int status = std::system(shell.c_str());
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = ReadText(out);
    run.errors = ReadText(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

}  // namespace kora::tools_test
