#pragma once

#include <optional>
#include <string>
#include <vector>

#include "project_fields.h"

namespace kora {

// The longest name on the handheld: the box takes 29 characters, and the
// database name field holds 31 bytes of Shift-JIS before its ending zero.
inline constexpr size_t kPalmNameCharacterLimit = kPalmNameLimit;
inline constexpr size_t kPalmNameByteLimit = 31;

// Where the compile writes the output: the output field as the absolute
// path it is, or relative to the source's folder. The one resolution of the
// name, for the existence question, the checks and the final move alike.
std::string OutputPath(const ProjectFields& fields);

// The message of the first check of a compile request that fails, in the
// fixed order of the checks; nullopt when every check passes. Nothing is
// changed: the write test makes a file of its own name in the output's
// folder and removes it again.
std::optional<std::string> FirstFailedCheck(const ProjectFields& fields);

// The message of every check that fails, in the same order, without the
// write test: nothing is written.
std::vector<std::string> AllFailedChecks(const ProjectFields& fields);

}  // namespace kora
