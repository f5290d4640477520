#pragma once

#include <string>
#include <vector>

namespace kora::cli {

// Exit statuses of korac, listed in --help.
enum ExitStatus {
    kExitSuccess = 0,
    kExitNotWritten = 1,
    kExitUsage = 2,
    kExitCheckFailed = 3,
    kExitTranslationFailed = 4,
    kExitBuildFailed = 5,
    kExitCancelled = 6,
    kExitFolderInUse = 7,
    kExitMapFailed = 8,
    kExitOutOfMemory = 9,
    kExitInterrupted = 130,
};

void UsageError(const std::string& message);

// The value after the option at arguments[i]: stores it in target and steps
// i past it; a usage error when the option is the last argument.
bool TakeOptionValue(const std::vector<std::string>& arguments, size_t& i, std::string& target);

// korac --help: every subcommand in one line, the reference, the statuses.
void PrintHelp();

// korac help COMMAND, korac COMMAND --help: that subcommand's options. False
// when there is no such subcommand.
bool PrintCommandHelp(const std::string& command);

}  // namespace kora::cli
