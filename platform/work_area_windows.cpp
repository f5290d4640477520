// Windows side of the work area. Not built on our machines; kept small so
// that it can be checked by reading.
#include <windows.h>

#include <cwctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/native_path.h"
#include "platform/work_area.h"

namespace kora {

// Builds one key for every spelling of a folder: the canonical path when it can be found, else the
// path as given, lower-cased one wide character at a time so that letter case does not split the
// lock.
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

FileStatus FileLock::TryLockFolder(const CompileArea& area, const std::string& folder) {
    Release();
    const std::string path = FolderLockPath(area, folder);
    // The folder's lock file is opened delete-on-close, so it goes when the last process holding
    // it closes it.
    const HANDLE file = OpenLockFile(path, true);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A lock file its last holder is removing: that compile is ending.
        if (error == ERROR_ACCESS_DENIED || error == ERROR_DELETE_PENDING) return {};
        return FileStatus::Failed(path, std::system_category().message(error));
    }
    OVERLAPPED whole{};
    // Locks the first byte exclusively without waiting; the zeroed OVERLAPPED puts the range at
    // offset 0, the same for every holder.
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        // Another holder has the lock: success with Held() false, as TryLockIn documents.
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return {};
        return FileStatus::Failed(path, std::system_category().message(error));
    }
    // The handle stays open while held; closing it in Release frees the lock.
    handle_ = reinterpret_cast<intptr_t>(file);
    return {};
}

FileStatus FileLock::TryLockIn(const CompileArea& area, const std::string& name) {
    Release();
    const std::string path = area.Path() + name;
    // Unlike a folder's lock file, this one is kept on close; Remove and the sweep delete it.
    const HANDLE file = OpenLockFile(path, false);
    if (file == INVALID_HANDLE_VALUE) {
        // Here a file that cannot be opened is always a failure, without the pending-delete case
        // of TryLockFolder.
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
    // Closing the handle ends the lock, and for a folder's lock file may delete it.
    CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = kNone;
}

// Nothing to close: handle_ stays empty, so Handle() gives -1.
CompileArea::OpenFolder::~OpenFolder() = default;

// The user's local application data folder is the user's alone by its
// access list; the temporary folder follows when it is not known.
FileStatus CompileArea::Open() {
    path_.clear();
    handle_.reset();
    notes_.clear();
    std::vector<std::filesystem::path> candidates;
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    if (local != nullptr && local[0] != L'\0')
        candidates.push_back(std::filesystem::path(local) / L"kora" / L"work");
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (!error) candidates.push_back(temporary / L"kora-work");
    std::string refused;
    for (const std::filesystem::path& folder : candidates) {
        // Makes every missing part; a folder that already exists is no error, and a non-folder at
        // that name is refused.
        std::filesystem::create_directories(folder, error);
        if (!error && !std::filesystem::is_directory(folder, error))
            error = std::make_error_code(std::errc::not_a_directory);
        if (error) {
            notes_.push_back(CandidateNote(Utf8Path(folder), error.message()));
            refused +=
                (refused.empty() ? "" : "\r\n") + Utf8Path(folder) + " (" + error.message() + ")";
            continue;
        }
        path_ = Utf8Path(folder) + kPathSeparator;
        return {};
    }
    // "TEMP" names the failure when no candidate could even be found.
    return FileStatus::Failed(refused.empty() ? std::string("TEMP") : refused,
                              "no private folder of this user");
}

bool EntryExistsIn(const CompileArea& area, const std::string& name) {
    std::error_code error;
    // symlink_status does not follow a link, so a link counts; an error reads as no entry.
    return std::filesystem::exists(
        std::filesystem::symlink_status(NativePath(area.Path() + name), error));
}

FileStatus MakeFolderIn(const CompileArea& area, const std::string& name) {
    std::error_code error;
    const std::string folder = area.Path() + name;
    if (!std::filesystem::create_directory(NativePath(folder), error))
        return FileStatus::Failed(folder, error ? error.message() : "exists already");
    return {};
}

bool RemoveEntryIn(const CompileArea& area, const std::string& name) {
    std::error_code error;
    // Removes a file, or a folder with everything in it; a name already gone is no error, so true.
    std::filesystem::remove_all(NativePath(area.Path() + name), error);
    return !error;
}

std::vector<std::string> EntryNamesIn(const CompileArea& area) {
    std::vector<std::string> names;
    std::error_code error;
    // Stops at the first error, keeping the names read so far; only each entry's file name is
    // kept.
    for (std::filesystem::directory_iterator it(NativePath(area.Path()), error), end;
         !error && it != end; it.increment(error))
        names.push_back(Utf8Path(it->path().filename()));
    return names;
}

}  // namespace kora
