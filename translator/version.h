/*
 * The program's version number in three parts, which VersionText joins with dots into text such as
 * 1.1.7.
 */
#pragma once

#include <string>

namespace kora {

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionRevision = 7;

inline std::string VersionText() {
    return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
           std::to_string(kVersionRevision);
}

}  // namespace kora
