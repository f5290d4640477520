#pragma once

#include <string>
#include <vector>

namespace kora::cli {

// korac map: the story map of a project's or a source's scenario.
int RunMapCommand(const std::vector<std::string>& arguments);

}  // namespace kora::cli
