#pragma once

#include <string>
#include <vector>

namespace kora::cli {

// korac new SOURCE [options]: writes the project file SOURCE.krv, and a
// starter scenario with its pictures when SOURCE does not exist yet.
int RunNewCommand(const std::vector<std::string>& arguments);

}  // namespace kora::cli
