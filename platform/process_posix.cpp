#include <signal.h>
#include <spawn.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/process.h"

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

RunStatus Status(RunResult result, int exit_code, std::string reason) {
    RunStatus status;
    status.result = result;
    status.exit_code = exit_code;
    status.reason = std::move(reason);
    return status;
}

// The file a tool's standard output and error go to. A file, unlike a pipe
// read between polls, never fills up and holds the tool however much it
// writes. Its name is removed as soon as it is open, so nothing is left in
// the temporary folder even when we are killed; invalid (-1) when it could
// not be made.
class OutputFile {
  public:
    OutputFile() {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
        if (error) return;
        std::string pattern = (folder / "kora-tool-XXXXXX").string();
        // Close-on-exec: only the copies made for the tool's streams reach it.
        descriptor_ = mkostemp(pattern.data(), O_CLOEXEC);
        if (descriptor_ >= 0) unlink(pattern.c_str());
    }
    ~OutputFile() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    int Descriptor() const { return descriptor_; }

    // Everything written so far; the tool's writes moved the shared offset,
    // so the reads say where they start.
    std::string Contents() const {
        std::string contents;
        if (descriptor_ < 0) return contents;
        char buffer[16384];
        off_t at = 0;
        for (;;) {
            const ssize_t count = pread(descriptor_, buffer, sizeof buffer, at);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) return contents;
            contents.append(buffer, static_cast<size_t>(count));
            at += count;
        }
    }

  private:
    int descriptor_ = -1;
};

// Asks the program, and whatever it started in its process group, to end,
// then ends them when the program has not ended within the grace period;
// returns its exit code.
int StopProgram(pid_t pid) {
    kill(-pid, SIGTERM);
    int status = 0;
    for (int waited = 0; waited < kStopGraceMilliseconds; waited += 5) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) return ExitCodeOf(status);
        if (ended < 0 && errno != EINTR) return -1;
        PauseBetweenPolls();
    }
    kill(-pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return ExitCodeOf(status);
}

RunStatus WaitForEnd(pid_t pid, const KeepWaiting& keep_waiting) {
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) return Status(RunResult::kFinished, ExitCodeOf(status), "");
        if (ended < 0 && errno != EINTR) {
            return Status(RunResult::kFinished, -1, std::strerror(errno));
        }
        if (!keep_waiting()) return Status(RunResult::kStopped, StopProgram(pid), "");
        PauseBetweenPolls();
    }
}

}  // namespace

RunStatus RunAndWait(const std::string& program_path, const std::vector<std::string>& arguments,
                     const std::string& working_folder, const KeepWaiting& keep_waiting) {
    std::vector<char*> argv = ArgumentPointers(arguments);

    // The tool starts with the default signal handling whatever ours is, in
    // a process group of its own: a Ctrl-C or a hang-up of the terminal
    // reaches us, and we stop the tool and clean up.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGHUP);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t no_mask;
    sigemptyset(&no_mask);
    posix_spawnattr_setsigmask(&attributes, &no_mask);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    const OutputFile output;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output.Descriptor() >= 0) {
        posix_spawn_file_actions_adddup2(&actions, output.Descriptor(), STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output.Descriptor(), STDERR_FILENO);
    }
    if (!working_folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str());
    }

    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program_path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) return Status(RunResult::kCouldNotStart, -1, std::strerror(spawned));

    RunStatus status = WaitForEnd(pid, keep_waiting);
    status.output = output.Contents();
    return status;
}

void EndWithStarter() {
#ifdef __linux__
    const pid_t starter = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The starter died before the request took hold: the tool was adopted.
    if (getppid() != starter) raise(SIGTERM);
#endif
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
