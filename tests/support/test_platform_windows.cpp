/*
 * Implements the test platform helpers on Windows. Programs start through CreateProcessW; their
 * standard input is a pipe whose write end the test keeps, and their output and errors go to
 * inheritable file handles in a temporary folder. Captured text has CR LF turned into LF so tests
 * compare the same lines as on POSIX. Interrupt briefly joins the child's own console to send
 * Ctrl-C. StampOf reads the file index, attributes and last-write time through a handle, and
 * FileSizeLimit holds no state, so Holds() is false.
 */
#include <windows.h>

#include <cstdlib>
#include <filesystem>

#include "platform/process_windows.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_platform.h"

namespace kora::testing {
namespace {

// Converts through PathFromUtf8 so that non-ASCII UTF-8 paths reach the wide-character API intact.
std::wstring Wide(const std::string& utf8) {
    return PathFromUtf8(utf8).wstring();
}

// The handle is inheritable so that CreateProcessW, called with handle inheritance on, passes it
// to the child; the share flags let the test read the file while the child writes to it.
HANDLE OpenForChild(const std::string& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(Wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A program writing text in text mode ends its lines with CR LF on Windows;
// the tests compare lines ended with LF on every system.
std::string WithLineFeeds(std::string text) {
    // Each CR found before an LF is dropped, and the search resumes where the LF now stands; e.g.
    // "a\r\nb\r\n" becomes "a\nb\n", while lone CRs stay.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
        text.erase(at, 1);
    }
    return text;
}

// Skips both null and INVALID_HANDLE_VALUE, which a failed CreateFileW returns, and resets the
// handle so a second Close does nothing.
void Close(HANDLE& handle) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    handle = nullptr;
}

}  // namespace

void SetEnvironment(const std::string& name, const std::string& value) {
    _putenv_s(name.c_str(), value.c_str());
}

void UnsetEnvironment(const std::string& name) {
    // Setting an empty value through _putenv_s removes the variable.
    _putenv_s(name.c_str(), "");
}

struct StartedProgram::State {
    TempFolder capture;
    const std::string output = capture.Path("output");
    const std::string errors = capture.Path("errors");
    // A zeroed PROCESS_INFORMATION is what Started() reads as not started.
    PROCESS_INFORMATION process{};
    HANDLE input = nullptr;  // the writing end of the program's standard input
    bool own_console = false;
};

StartedProgram::StartedProgram(const std::string& program,
                               const std::vector<std::string>& arguments, const std::string& folder,
                               Console console)
    : state_(std::make_unique<State>()) {
    std::vector<std::string> all = {program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::wstring command_line = WindowsCommandLine(all);
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE input = nullptr;
    // Both pipe ends are created inheritable, and the write end is then made non-inheritable, so
    // only the test holds it and the child sees end of input when the test closes it.
    if (!CreatePipe(&input, &state_->input, &inheritable, 0)) return;
    SetHandleInformation(state_->input, HANDLE_FLAG_INHERIT, 0);
    HANDLE output = OpenForChild(state_->output, GENERIC_WRITE, CREATE_ALWAYS);
    HANDLE errors = OpenForChild(state_->errors, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = errors;
    state_->own_console = console == Console::kOwn;
    const std::wstring wide_folder = Wide(folder);
    // The program path is passed as the application name, so the command line is not searched for
    // it. A Console::kOwn child gets CREATE_NO_WINDOW: a console of its own that has no window.
    if (!CreateProcessW(Wide(program).c_str(), command_line.data(), nullptr, nullptr, TRUE,
                        state_->own_console ? CREATE_NO_WINDOW : 0, nullptr,
                        folder.empty() ? nullptr : wide_folder.c_str(), &startup,
                        &state_->process)) {
        // Reset so that Started() is false and the destructor skips the process handles.
        state_->process = PROCESS_INFORMATION{};
        Close(state_->input);
    }
    // The child holds its own copies of these handles, so ours are closed whether or not it
    // started.
    Close(input);
    Close(output);
    Close(errors);
}

StartedProgram::~StartedProgram() {
    Close(state_->input);
    if (!Started()) return;
    // A zero timeout only checks whether the process has ended.
    if (WaitForSingleObject(state_->process.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(state_->process.hProcess, 1);
        WaitForSingleObject(state_->process.hProcess, INFINITE);
    }
    CloseHandle(state_->process.hThread);
    CloseHandle(state_->process.hProcess);
}

bool StartedProgram::Started() const {
    return state_->process.hProcess != nullptr;
}

void StartedProgram::Write(const std::string& bytes) {
    DWORD written = 0;
    // A single WriteFile call; its result is not checked.
    if (state_->input != nullptr) {
        ::WriteFile(state_->input, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                    nullptr);
    }
}

std::string StartedProgram::ErrorsSoFar() const {
    return WithLineFeeds(ReadFile(state_->errors));
}

bool StartedProgram::EndsWithin(int milliseconds) {
    // Waits at most milliseconds; a program that never started counts as ended.
    return !Started() || WaitForSingleObject(state_->process.hProcess,
                                             static_cast<DWORD>(milliseconds)) == WAIT_OBJECT_0;
}

// A console control event reaches the processes on the sender's console, so
// we join the program's console for the moment of sending, ignoring the event
// ourselves, and return to our own console, if we had one, afterwards.
bool StartedProgram::Interrupt() {
    // Only a program with its own console can be sent the event; with Console::kShared this
    // returns false.
    if (!Started() || !state_->own_console) return false;
    DWORD ours[1];
    // GetConsoleProcessList returns how many processes share our console, zero when there is none.
    const bool had_console = GetConsoleProcessList(ours, 1) > 0;
    // A null handler with TRUE makes this process ignore Ctrl-C, which matters while it is
    // attached to the child's console.
    SetConsoleCtrlHandler(nullptr, TRUE);
    FreeConsole();
    const bool sent =
        AttachConsole(state_->process.dwProcessId) && GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    FreeConsole();
    // Attaches the parent's console only if this process had a console before.
    if (had_console) AttachConsole(ATTACH_PARENT_PROCESS);
    return sent;
}

ProgramRun StartedProgram::Wait() {
    ProgramRun run;
    Close(state_->input);
    if (!Started()) return run;
    WaitForSingleObject(state_->process.hProcess, INFINITE);
    DWORD exit_code = 0;
    GetExitCodeProcess(state_->process.hProcess, &exit_code);
    // The process's own exit code is returned unchanged; only a program that never started gives
    // -1.
    run.exit_status = static_cast<int>(exit_code);
    run.output = WithLineFeeds(ReadFile(state_->output));
    run.errors = WithLineFeeds(ReadFile(state_->errors));
    return run;
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder) {
    return StartedProgram(program, arguments, folder).Wait();
}

FileStamp StampOf(const std::string& path) {
    // Access 0 with FILE_FLAG_BACKUP_SEMANTICS also opens folders, and the share flags avoid
    // blocking other users of the file.
    const HANDLE file =
        CreateFileW(Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION information{};
    const BOOL read = GetFileInformationByHandle(file, &information);
    CloseHandle(file);
    if (!read) return {};
    // Joins the two 32-bit halves; the last-write time is in FILETIME units of 100 ns.
    auto join = [](DWORD high, DWORD low) { return (uint64_t{high} << 32) | low; };
    return {join(information.nFileIndexHigh, information.nFileIndexLow),
            information.dwFileAttributes,
            static_cast<int64_t>(join(information.ftLastWriteTime.dwHighDateTime,
                                      information.ftLastWriteTime.dwLowDateTime))};
}

// Windows has no limit on the size of the files a process writes.
struct FileSizeLimit::State {};

// state_ stays null, so Holds() is false.
FileSizeLimit::FileSizeLimit(uint64_t) {}

FileSizeLimit::~FileSizeLimit() = default;

}  // namespace kora::testing
