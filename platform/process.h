#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kora {

// How a run of an outside program ended.
enum class RunResult {
    kFinished,       // ran to its end; its exit code is not judged here
    kCouldNotStart,  // the program could not be started (reason says why)
    kStopped,        // the caller asked to stop; the program was ended
};

struct RunStatus {
    RunResult result = RunResult::kFinished;
    int exit_code = 0;
    std::string reason;
    // What the program wrote to its standard output and standard error, as
    // one stream in the order written; empty when it could not start.
    std::string output;
};

// Called between the polls of a running program; answers true to keep
// waiting and false to stop the program.
using KeepWaiting = std::function<bool()>;

// Starts program_path with the argument vector arguments (arguments[0] is
// the name the program sees) in working_folder (the current folder when
// empty), never through a shell, and waits for its end, calling keep_waiting
// between polls. The program's output is collected where it can never fill
// up and hold the program; when no place for it can be made, the program
// writes where ours writes. The program runs in a process group of its own,
// so a Ctrl-C on the terminal or console reaches us alone and we stop it. On
// POSIX a stop asks it to end (SIGTERM), so that it can remove its own
// temporary files, and ends it (SIGKILL) after kStopGraceMilliseconds; on
// Windows a stop ends it at once.
RunStatus RunAndWait(const std::string& program_path, const std::vector<std::string>& arguments,
                     const std::string& working_folder, const KeepWaiting& keep_waiting);

inline constexpr int kStopGraceMilliseconds = 2000;

// Called first by a tool: when the program that started it dies, even killed
// outright, the tool is asked to end (SIGTERM on Linux, so that it removes
// its staged files), and a tool whose starter died already ends at once.
// Elsewhere nothing; on Windows the starter's job object ends its tools.
void EndWithStarter();

// Hands a file to the desktop ("Open"): xdg-open on POSIX, the shell's
// association on Windows. False when the hand-over was refused.
bool OpenWithShell(const std::string& path);

}  // namespace kora
