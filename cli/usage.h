#pragma once

#include <string>

namespace kora::cli {

// Exit statuses of korac, listed in --help.
enum ExitStatus {
    kExitSuccess = 0,
    kExitUsage = 2,
    kExitCheckFailed = 3,
    kExitTranslationFailed = 4,
    kExitBuildFailed = 5,
    kExitCancelled = 6,
    kExitInterrupted = 130,
};

void UsageError(const std::string& message);
void PrintHelp();

}  // namespace kora::cli
