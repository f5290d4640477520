// Windows side of starting tools.
// windows.h comes first: shellapi.h uses its types. The blank line keeps the
// two in separate include blocks, so that sorting leaves this order.
#include <windows.h>

#include <shellapi.h>

#include <system_error>

#include "platform/native_path.h"
#include "platform/process.h"
#include "platform/process_windows.h"

namespace kora {
namespace {

// The job every tool runs in: closed by the system when this process ends,
// however it ends, and its tools with it. nullptr when it cannot be made.
HANDLE ToolJob() {
    static const HANDLE job = [] {
        const HANDLE made = CreateJobObjectW(nullptr, nullptr);
        if (made == nullptr) return made;
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits,
                                     sizeof limits)) {
            CloseHandle(made);
            return HANDLE{nullptr};
        }
        return made;
    }();
    return job;
}

// One argument quoted by the rules the C run-time uses to split a command
// line: backslashes count only before a double quote.
std::wstring QuoteArgument(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

std::wstring Wide(const std::string& utf8) {
    return NativePath(utf8).wstring();
}

// The file a tool's standard output and error go to. A file, unlike a pipe,
// never fills up and holds the tool however much it writes. The system
// deletes it when the last handle closes, ours or the tool's; the handle is
// inheritable so that the tool can be given it.
HANDLE CreateOutputFile() {
    wchar_t folder[MAX_PATH + 1];
    wchar_t path[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH + 1, folder) == 0) return INVALID_HANDLE_VALUE;
    if (GetTempFileNameW(folder, L"kor", 0, path) == 0) return INVALID_HANDLE_VALUE;
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE file = CreateFileW(
        path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) DeleteFileW(path);
    return file;
}

// Everything written to the file; the tool's writes moved the shared file
// pointer, so the reading starts from the beginning.
std::string ReadOutputFile(HANDLE file) {
    std::string contents;
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return contents;
    char buffer[16384];
    DWORD count = 0;
    while (ReadFile(file, buffer, sizeof buffer, &count, nullptr) && count > 0) {
        contents.append(buffer, count);
    }
    return contents;
}

}  // namespace

std::wstring WindowsCommandLine(const std::vector<std::string>& arguments) {
    std::wstring command_line;
    for (const std::string& argument : arguments) {
        if (!command_line.empty()) command_line += L' ';
        command_line += QuoteArgument(Wide(argument));
    }
    return command_line;
}

RunStatus RunAndWait(const std::string& program_path, const std::vector<std::string>& arguments,
                     const std::string& working_folder, const KeepWaiting& keep_waiting) {
    std::wstring command_line = WindowsCommandLine(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMINNOACTIVE;
    // Without a file for its output the tool writes where ours writes.
    const HANDLE output = CreateOutputFile();
    const BOOL capture = output != INVALID_HANDLE_VALUE;
    if (capture) {
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = output;
        startup.hStdError = output;
    }
    PROCESS_INFORMATION process{};
    const std::wstring program = Wide(program_path);
    const std::wstring folder = Wide(working_folder);
    // A process group of its own keeps a Ctrl-C on the console from reaching
    // the tool: it reaches us, and we stop the tool and clean up.
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, capture,
                        CREATE_NEW_PROCESS_GROUP | CREATE_SUSPENDED, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
        RunStatus failed;
        failed.result = RunResult::kCouldNotStart;
        failed.exit_code = -1;
        failed.reason = std::system_category().message(GetLastError());
        if (capture) CloseHandle(output);
        return failed;
    }
    // In the job before it runs a single instruction: a tool never outlives
    // us, however we end.
    if (const HANDLE job = ToolJob()) AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    RunStatus status;
    for (;;) {
        // Waiting on the handle tells a finished process from a running one
        // even when its exit code happens to be 259.
        if (WaitForSingleObject(process.hProcess, 5) == WAIT_OBJECT_0) break;
        if (!keep_waiting()) {
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, INFINITE);
            status.result = RunResult::kStopped;
            break;
        }
    }
    DWORD exit_code = 0;
    GetExitCodeProcess(process.hProcess, &exit_code);
    status.exit_code = static_cast<int>(exit_code);
    CloseHandle(process.hProcess);
    if (capture) {
        status.output = ReadOutputFile(output);
        CloseHandle(output);
    }
    return status;
}

void EndWithStarter() {}

bool OpenWithShell(const std::string& path) {
    const std::wstring file = Wide(path);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"Open";
    info.lpFile = file.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) return false;
    if (info.hProcess != nullptr) CloseHandle(info.hProcess);
    return true;
}

}  // namespace kora
