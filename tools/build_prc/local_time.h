#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace kora::prc {

// How many seconds the local wall clock is ahead of UTC at `now` (negative
// west of Greenwich), or nothing when the system cannot tell.
std::optional<int64_t> LocalTimeOffset(std::time_t now);

}  // namespace kora::prc
