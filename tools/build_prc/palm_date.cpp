/*
 * Works out the 32-bit Palm OS date for a database, from either the SOURCE_DATE_EPOCH text or the
 * local wall-clock time. Both paths shift Unix seconds by kPalmEpochOffset and refuse results
 * outside 0 to 0xFFFFFFFF.
 */
#include "tools/build_prc/palm_date.h"

#include <string>

#include "tools/build_prc/local_time.h"

namespace kora::prc {

namespace {

tools::Result<uint32_t> ToPalmDate(int64_t unix_seconds, std::string_view what) {
    const int64_t palm = unix_seconds + kPalmEpochOffset;
    // For example, Unix second 0 becomes 2082844800, and the largest Unix second accepted is
    // 2212122495.
    if (palm < 0 || palm > 0xFFFFFFFF) {
        return tools::Error{std::string(what) +
                            " is outside the dates Palm OS can hold (1904 to 2040)"};
    }
    return static_cast<uint32_t>(palm);
}

}  // namespace

tools::Result<uint32_t> DatabaseDate(std::optional<std::string_view> source_date_epoch,
                                     std::time_t now) {
    if (source_date_epoch) {
        const std::string_view text = *source_date_epoch;
        int64_t seconds = 0;
        // At most twelve digits keeps the sum far inside int64_t. A sign, a space or empty text is
        // refused, and after a bad character the digits stop accumulating.
        bool valid = !text.empty() && text.size() <= 12;
        for (char c : text) {
            if (c < '0' || c > '9') valid = false;
            if (valid) seconds = seconds * 10 + (c - '0');
        }
        if (!valid) {
            return tools::Error{"SOURCE_DATE_EPOCH must be a number of seconds, not '" +
                                std::string(text) + "'"};
        }
        return ToPalmDate(seconds, "SOURCE_DATE_EPOCH");
    }
    const std::optional<int64_t> offset = LocalTimeOffset(now);
    if (!offset) return tools::Error{"cannot read the clock"};
    return ToPalmDate(static_cast<int64_t>(now) + *offset, "the current date");
}

}  // namespace kora::prc
