#include <windows.h>

#include <cstdlib>
#include <filesystem>

#include "temp_folder.h"
#include "test_platform.h"

namespace kora::testing {
namespace {

std::wstring Wide(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).wstring();
}

// One argument quoted by the rules the C run-time uses to split a command
// line: backslashes count only before a double quote.
std::wstring Quote(const std::wstring& argument) {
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

HANDLE OpenForChild(const std::string& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(Wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A program writing text in text mode ends its lines with CR LF on Windows;
// the tests compare lines ended with LF on every system.
std::string WithLineFeeds(std::string text) {
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
        text.erase(at, 1);
    }
    return text;
}

}  // namespace

void SetEnvironment(const std::string& name, const std::string& value) {
    _putenv_s(name.c_str(), value.c_str());
}

void UnsetEnvironment(const std::string& name) {
    _putenv_s(name.c_str(), "");
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder) {
    TempFolder capture;
    const std::string output_path = capture.Path("output");
    const std::string errors_path = capture.Path("errors");
    std::wstring command_line = Quote(Wide(program));
    for (const std::string& argument : arguments) command_line += L" " + Quote(Wide(argument));
    const HANDLE input = OpenForChild("NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE output = OpenForChild(output_path, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE errors = OpenForChild(errors_path, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = errors;
    PROCESS_INFORMATION process{};
    const std::wstring wide_folder = Wide(folder);
    const BOOL started =
        CreateProcessW(Wide(program).c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                       nullptr, folder.empty() ? nullptr : wide_folder.c_str(), &startup, &process);
    CloseHandle(input);
    CloseHandle(output);
    CloseHandle(errors);
    ProgramRun run;
    if (!started) return run;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exit_code = 0;
    GetExitCodeProcess(process.hProcess, &exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    run.exit_status = static_cast<int>(exit_code);
    run.output = WithLineFeeds(ReadFile(output_path));
    run.errors = WithLineFeeds(ReadFile(errors_path));
    return run;
}

// Windows has no limit on the size of the files a process writes.
struct FileSizeLimit::State {};

FileSizeLimit::FileSizeLimit(uint64_t) {}

FileSizeLimit::~FileSizeLimit() = default;

}  // namespace kora::testing
