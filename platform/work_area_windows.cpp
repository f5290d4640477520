// Windows side of the work area. Not built on our machines; kept small so
// that it can be checked by reading.
#include <windows.h>

#include <cwctype>
#include <filesystem>
#include <system_error>

#include "platform/native_path.h"
#include "platform/work_area.h"

namespace kora {

std::string FolderKey(const std::string& folder) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(NativePath(folder), error);
    if (error) canonical = NativePath(folder);
    std::wstring text = canonical.wstring();
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return Utf8Path(std::filesystem::path(text));
}

namespace {

// Opens the lock file for a lock, made when missing; INVALID_HANDLE_VALUE
// with the error when it cannot be. A file removed when closed goes with its
// last holder.
HANDLE OpenLockFile(const std::string& path, bool remove_when_closed) {
    // Shared for deleting, so that the sweep can remove a lock file it holds.
    return CreateFileW(NativePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL | (remove_when_closed ? FILE_FLAG_DELETE_ON_CLOSE : 0),
                       nullptr);
}

}  // namespace

FileStatus FileLock::TryLockFolder(const std::string& area, const std::string& folder) {
    Release();
    const std::string path = FolderLockPath(area, folder);
    const HANDLE file = OpenLockFile(path, true);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A lock file its last holder is removing: that compile is ending.
        if (error == ERROR_ACCESS_DENIED || error == ERROR_DELETE_PENDING) return {};
        return FileStatus::Failed(path, std::system_category().message(error));
    }
    OVERLAPPED whole{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return {};
        return FileStatus::Failed(path, std::system_category().message(error));
    }
    handle_ = reinterpret_cast<intptr_t>(file);
    return {};
}

FileStatus FileLock::TryLock(const std::string& path) {
    Release();
    const HANDLE file = OpenLockFile(path, false);
    if (file == INVALID_HANDLE_VALUE) {
        return FileStatus::Failed(path, std::system_category().message(GetLastError()));
    }
    OVERLAPPED whole{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return {};
        return FileStatus::Failed(path, std::system_category().message(error));
    }
    handle_ = reinterpret_cast<intptr_t>(file);
    return {};
}

void FileLock::Release() {
    if (handle_ == kNone) return;
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = kNone;
}

FileStatus PrivateWorkArea(std::string& area) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error) / L"kora-work";
    if (error) return FileStatus::Failed("TEMP", error.message());
    std::filesystem::create_directories(folder, error);
    if (error) return FileStatus::Failed(Utf8Path(folder), error.message());
    area = Utf8Path(folder) + kPathSeparator;
    return {};
}

}  // namespace kora
