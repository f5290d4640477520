#pragma once

#include <string>
#include <vector>

namespace kora::cli {

// korac paths: the folders the programs look in, in the order they look,
// and what each holds. Changes nothing but making the private work area
// when it is missing, as any compile would. Returns the exit status.
int RunPathsCommand(const std::vector<std::string>& arguments);

}  // namespace kora::cli
