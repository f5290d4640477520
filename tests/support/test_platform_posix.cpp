/*
 * Implements the test platform helpers on POSIX. Environment changes go through setenv and
 * unsetenv, programs start through posix_spawn, file stamps come from stat, and the size limit
 * uses RLIMIT_FSIZE. A StartedProgram's State owns a temporary folder into which the child's
 * standard output and standard error go as files. It also holds the write end of the child's input
 * pipe and the child's pid. Reap caches the exit status once the child is collected, so Wait,
 * EndsWithin and the destructor can all call it. RunProgram is a StartedProgram that is waited on
 * at once; the Console choice has no effect here.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "tests/support/temp_folder.h"
#include "tests/support/test_platform.h"

// The spawned program gets this process's environment, so variables set through EnvironmentGuard
// reach it.
extern char** environ;

namespace kora::testing {

void SetEnvironment(const std::string& name, const std::string& value) {
    setenv(name.c_str(), value.c_str(), 1);
}

void UnsetEnvironment(const std::string& name) {
    unsetenv(name.c_str());
}

struct StartedProgram::State {
    TempFolder capture;
    // Declared after capture, so capture is built before Path is called on it.
    const std::string output = capture.Path("output");
    const std::string errors = capture.Path("errors");
    pid_t pid = -1;
    int input = -1;  // the writing end of the program's standard input
    bool ended = false;
    int status = 0;

    void CloseInput() {
        if (input >= 0) close(input);
        input = -1;
    }
    // With WNOHANG a still-running child makes waitpid return 0, so Reap returns false; with 0 it
    // blocks. Interrupted waits are retried. Once the child has ended, the status is kept and
    // waitpid is not called again.
    bool Reap(int options) {
        if (ended) return true;
        pid_t reaped = 0;
        while ((reaped = waitpid(pid, &status, options)) < 0 && errno == EINTR) {
        }
        ended = reaped == pid;
        return ended;
    }
};

StartedProgram::StartedProgram(const std::string& program,
                               const std::vector<std::string>& arguments, const std::string& folder,
                               Console)
    : state_(std::make_unique<State>()) {
    std::vector<std::string> all = {program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of all, which must stay alive until posix_spawn returns.
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int input[2];
    // O_CLOEXEC keeps both pipe ends out of the child; the child receives the read end only as
    // descriptor 0 through dup2. If the pipe fails, pid stays -1 and Started() is false.
    if (pipe2(input, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    // Output and errors go to files rather than pipes, so the test need not drain them while the
    // program runs.
    posix_spawn_file_actions_addopen(&actions, 1, state_->output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, state_->errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The change of folder happens in the child before exec, so this process's current folder is
    // untouched.
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The read end now belongs to the child; closing our copy lets the child see end of input once
    // the write end is closed.
    close(input[0]);
    state_->input = input[1];
    if (started == 0) {
        state_->pid = pid;
    } else {
        state_->CloseInput();
    }
}

StartedProgram::~StartedProgram() {
    state_->CloseInput();
    // A program that has already ended is only reaped; one still running is killed and then waited
    // for, so it is collected either way.
    if (Started() && !state_->Reap(WNOHANG)) {
        kill(state_->pid, SIGKILL);
        state_->Reap(0);
    }
}

bool StartedProgram::Started() const {
    return state_->pid > 0;
}

void StartedProgram::Write(const std::string& bytes) {
    // A program that has ended makes the write fail instead of ending us.
    void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
    // Partial writes continue from at; any other failure, such as EPIPE once the program has
    // ended, stops the loop quietly.
    for (size_t at = 0; state_->input >= 0 && at < bytes.size();) {
        const ssize_t count = write(state_->input, bytes.data() + at, bytes.size() - at);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        at += static_cast<size_t>(count);
    }
    std::signal(SIGPIPE, previous);
}

// The file is read while the program may still be writing, so the text can end mid-line.
std::string StartedProgram::ErrorsSoFar() const {
    return ReadFile(state_->errors);
}

bool StartedProgram::EndsWithin(int milliseconds) {
    if (!Started()) return true;
    // Polls every 10 ms, and the check after the loop catches an end during the last pause; e.g.
    // 25 ms checks at 0, 10 and 20 ms, then once more.
    const timespec pause{0, 10 * 1000 * 1000};
    for (int waited = 0; waited < milliseconds; waited += 10) {
        if (state_->Reap(WNOHANG)) return true;
        nanosleep(&pause, nullptr);
    }
    return state_->Reap(WNOHANG);
}

bool StartedProgram::Interrupt() {
    return Started() && kill(state_->pid, SIGINT) == 0;
}

ProgramRun StartedProgram::Wait() {
    ProgramRun run;
    // Closing the input first lets a program that reads until end of input finish; otherwise the
    // blocking Reap could wait forever.
    state_->CloseInput();
    if (!Started()) return run;
    state_->Reap(0);
    // A program ended by a signal reports -1.
    run.exit_status = WIFEXITED(state_->status) ? WEXITSTATUS(state_->status) : -1;
    run.output = ReadFile(state_->output);
    run.errors = ReadFile(state_->errors);
    return run;
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder) {
    return StartedProgram(program, arguments, folder).Wait();
}

FileStamp StampOf(const std::string& path) {
    struct stat status {};
    // A path that cannot be read gives a default FileStamp.
    if (stat(path.c_str(), &status) != 0) return {};
    // The change time is kept in nanoseconds: seconds times 1e9 plus tv_nsec.
    return {static_cast<uint64_t>(status.st_ino), static_cast<uint32_t>(status.st_mode),
            static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

struct FileSizeLimit::State {
    rlimit saved{};
    void (*previous_handler)(int) = nullptr;
};

FileSizeLimit::FileSizeLimit(uint64_t bytes) : state_(std::make_unique<State>()) {
    // The saved limits are what the destructor restores. Only the soft limit is changed, and
    // state_ is always set, so Holds() is true here.
    getrlimit(RLIMIT_FSIZE, &state_->saved);
    // Past the limit a write fails instead of the process being killed.
    state_->previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = state_->saved;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    // The limit is restored before SIGXFSZ regains its handler, so no write can exceed the test
    // limit while the old handler is active.
    setrlimit(RLIMIT_FSIZE, &state_->saved);
    std::signal(SIGXFSZ, state_->previous_handler);
}

}  // namespace kora::testing
