// Windows side of starting tools. Not built on our machines; kept small so
// that it can be checked by reading.
#include <shellapi.h>
#include <windows.h>

#include <system_error>

#include "native_path.h"
#include "process.h"

namespace kora {
namespace {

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
        if (c == L'"')
            quoted.append(backslashes * 2 + 1, L'\\');
        else
            quoted.append(backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

std::wstring Wide(const std::string& utf8) {
    return NativePath(utf8).wstring();
}

}  // namespace

RunStatus RunAndWait(const std::string& program_path, const std::vector<std::string>& arguments,
                     const KeepWaiting& keep_waiting) {
    std::wstring command_line;
    for (const std::string& argument : arguments) {
        if (!command_line.empty()) command_line += L' ';
        command_line += QuoteArgument(Wide(argument));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMINNOACTIVE;
    PROCESS_INFORMATION process{};
    const std::wstring program = Wide(program_path);
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return {RunResult::kCouldNotStart, -1, std::system_category().message(GetLastError())};
    }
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
    return status;
}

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
