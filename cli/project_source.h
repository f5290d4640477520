#pragma once

#include <string>

namespace kora::cli {

// The scenario source a command-line argument names: a project file
// (SOURCE.krv) names its source field's file, or the source beside it when
// that file does not exist, as opening the project does; any other argument
// is the source itself.
struct ProjectSource {
    bool ok = false;
    std::string source;
    std::string note;     // set when the project's own source was replaced
    std::string failure;  // why there is no source
};

ProjectSource SourceOfArgument(const std::string& argument);

}  // namespace kora::cli
