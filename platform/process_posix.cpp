#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "process.h"

extern char** environ;

namespace kora {
namespace {

std::vector<char*> ArgumentPointers(const std::vector<std::string>& arguments) {
    std::vector<char*> pointers;
    pointers.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// A pause between polls, so that waiting for a tool does not spin a core.
void PauseBetweenPolls() {
    const timespec pause{0, 5 * 1000 * 1000};
    nanosleep(&pause, nullptr);
}

int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

RunStatus RunAndWait(const std::string& program_path, const std::vector<std::string>& arguments,
                     const KeepWaiting& keep_waiting) {
    std::vector<char*> argv = ArgumentPointers(arguments);

    // The tool starts with the default signal handling whatever ours is, so
    // that a Ctrl-C reaches it as it would reach any program.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t no_mask;
    sigemptyset(&no_mask);
    posix_spawnattr_setsigmask(&attributes, &no_mask);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program_path.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) return {RunResult::kCouldNotStart, -1, std::strerror(spawned)};

    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) return {RunResult::kFinished, ExitCodeOf(status), ""};
        if (ended < 0 && errno != EINTR) return {RunResult::kFinished, -1, std::strerror(errno)};
        if (!keep_waiting()) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return {RunResult::kStopped, ExitCodeOf(status), ""};
        }
        PauseBetweenPolls();
    }
}

bool OpenWithShell(const std::string& path) {
    const std::vector<std::string> arguments = {"xdg-open", path};
    std::vector<char*> argv = ArgumentPointers(arguments);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kora
