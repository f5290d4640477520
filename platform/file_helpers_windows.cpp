// Windows side of the file helpers.
#include <windows.h>

#include <system_error>

#include "file_helpers.h"
#include "native_path.h"

namespace kora {

const char kPathSeparator = '\\';

std::filesystem::path NativePath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool IsHiddenFile(const std::filesystem::directory_entry& entry) {
    const DWORD attributes = GetFileAttributesW(entry.path().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
}

FileStatus WriteFileReplacing(const std::string& path, const std::string& bytes) {
    const std::filesystem::path target = NativePath(path);
    std::filesystem::path temporary = target;
    temporary += L".new" + std::to_wstring(GetCurrentProcessId());
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return FileStatus::Failed(path, std::system_category().message(GetLastError()));
    }
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size() && FlushFileBuffers(file);
    DWORD error = ok ? 0 : GetLastError();
    if (!CloseHandle(file) && ok) ok = false, error = GetLastError();
    if (ok && !MoveFileExW(temporary.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = false, error = GetLastError();
    }
    if (!ok) {
        DeleteFileW(temporary.c_str());
        return FileStatus::Failed(path, std::system_category().message(error));
    }
    return {};
}

bool CanCreateFileIn(const std::string& folder) {
    // GetTempFileNameW makes the file under a name no file had.
    wchar_t probe[MAX_PATH + 1];
    if (GetTempFileNameW(NativePath(folder).c_str(), L"krv", 0, probe) == 0) return false;
    const HANDLE file = CreateFileW(probe, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    const bool ok = file != INVALID_HANDLE_VALUE && WriteFile(file, "\r\n", 2, &written, nullptr) &&
                    written == 2;
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return DeleteFileW(probe) && ok;
}

std::string ProgramFolder() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return CurrentFolder();
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    return Utf8Path(std::filesystem::path(buffer).parent_path());
}

}  // namespace kora
