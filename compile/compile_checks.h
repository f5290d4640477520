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

// The message of the first check of a compile request that fails, in the
// fixed order of the checks; nullopt when every check passes. Nothing is
// changed: the write test removes its own file again.
std::optional<std::string> FirstFailedCheck(const ProjectFields& fields);

// The message of every check that fails, in the same order, without the
// write test: nothing is written.
std::vector<std::string> AllFailedChecks(const ProjectFields& fields);

}  // namespace kora
