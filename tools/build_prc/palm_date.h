#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string_view>

#include "tools/common/result.h"

namespace kora::prc {

// Seconds from 1904-01-01 (the Palm OS epoch) to 1970-01-01.
inline constexpr int64_t kPalmEpochOffset = 2082844800;

// The date stamped into a database. With SOURCE_DATE_EPOCH (seconds since
// 1970, UTC) the build is reproducible; otherwise it is the local wall-clock
// time at `now`, as a handheld keeps its clock.
tools::Result<uint32_t> DatabaseDate(std::optional<std::string_view> source_date_epoch,
                                     std::time_t now);

}  // namespace kora::prc
