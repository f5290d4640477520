#include <time.h>

#include "tools/build_prc/local_time.h"

namespace kora::prc {

// The local calendar time read back as if it were UTC differs from `now` by
// the offset.
std::optional<int64_t> LocalTimeOffset(std::time_t now) {
    std::tm local{};
    if (localtime_s(&local, &now) != 0) return std::nullopt;
    const std::time_t as_utc = _mkgmtime(&local);
    if (as_utc == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<int64_t>(as_utc) - static_cast<int64_t>(now);
}

}  // namespace kora::prc
