/*
 * Takes the offset from UTC that localtime_r reports in tm_gmtoff for the given instant.
 */
#include <time.h>

#include "tools/build_prc/local_time.h"

namespace kora::prc {

std::optional<int64_t> LocalTimeOffset(std::time_t now) {
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr) return std::nullopt;
    return static_cast<int64_t>(local.tm_gmtoff);
}

}  // namespace kora::prc
