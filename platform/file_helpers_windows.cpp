// Windows side of the file helpers: wide-character paths, the C run-time's
// files for reading and writing, MoveFileEx for the final rename.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <random>
#include <system_error>
#include <vector>

#include "platform/file_helpers.h"
#include "platform/native_file.h"
#include "platform/native_path.h"
#include "platform/staged_file.h"

namespace kora {

const char kPathSeparator = '\\';

std::filesystem::path NativePath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::filesystem::path NativeFolderPath(const std::string& utf8) {
    std::filesystem::path path = NativePath(utf8);
    // The C run-time's stat, under the standard library's queries, finds no
    // folder named with a trailing separator; it goes, but for a root's.
    if (path.has_relative_path() && !path.has_filename()) path = path.parent_path();
    return path;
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

namespace {

// The staged files not yet committed or removed. A console's Ctrl-C, Ctrl-Break
// or closing runs its handler on a thread of its own, so the list is guarded;
// once a stop has begun, no further staged file is made.
struct StagedList {
    std::mutex guard;
    std::vector<std::filesystem::path> paths;
    bool stopping = false;
};

StagedList& Staged() {
    static StagedList list;
    return list;
}

void Unlist(const std::filesystem::path& path) {
    StagedList& list = Staged();
    std::lock_guard<std::mutex> lock(list.guard);
    auto found = std::find(list.paths.rbegin(), list.paths.rend(), path);
    if (found != list.paths.rend()) list.paths.erase(std::next(found).base());
}

// Removes every staged file, then lets the system end the program as it
// would have (FALSE hands the event on to the next handler).
BOOL WINAPI RemoveStagedOnConsoleStop(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT: {
            StagedList& list = Staged();
            std::lock_guard<std::mutex> lock(list.guard);
            list.stopping = true;
            for (const std::filesystem::path& path : list.paths) DeleteFileW(path.c_str());
            list.paths.clear();
            return FALSE;
        }
        default:
            return FALSE;
    }
}

}  // namespace

void RemoveStagedFilesOnStopSignals() {
    SetConsoleCtrlHandler(RemoveStagedOnConsoleStop, TRUE);
}

std::FILE* OpenForReading(const std::string& path) {
    return _wfopen(NativePath(path).c_str(), L"rbN");
}

bool FlushFileToDisk(std::FILE* file) {
    return _commit(_fileno(file)) == 0;
}

FileStatus MoveStagedIntoPlace(const std::string& staged_path, const std::string& final_path) {
    if (!MoveFileExW(NativePath(staged_path).c_str(), NativePath(final_path).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return FileStatus::Failed(final_path, std::system_category().message(GetLastError()),
                                  FileStep::kWrite);
    }
    Unlist(NativePath(staged_path));
    return {};
}

// Deleted before it leaves the list, so that a stop in between still
// removes it.
bool RemoveStagedFile(const std::string& staged_path) {
    const std::filesystem::path path = NativePath(staged_path);
    const bool removed = DeleteFileW(path.c_str()) != 0;
    Unlist(path);
    return removed;
}

std::FILE* CreateStagedFile(const std::string& final_path, std::string& staged_path) {
    // Either slash may part the folders of a path here.
    const std::filesystem::path target = NativePath(final_path);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            target.parent_path() /
            (L"." + target.filename().wstring() + L"." + std::to_wstring(random() % 1000000));
        // Opened so that the file can be deleted while it is open, by a stop.
        StagedList& list = Staged();
        std::unique_lock<std::mutex> lock(list.guard);
        if (list.stopping) {
            errno = EINTR;
            return nullptr;
        }
        const HANDLE handle =
            CreateFileW(candidate.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS) continue;
            errno = error == ERROR_ACCESS_DENIED                                     ? EACCES
                    : error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND ? ENOENT
                    : error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL    ? ENOSPC
                    : error == ERROR_INVALID_NAME || error == ERROR_DIRECTORY        ? EINVAL
                                                                                     : EIO;
            return nullptr;
        }
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
        if (fd < 0) {
            CloseHandle(handle);
            DeleteFileW(candidate.c_str());
            return nullptr;
        }
        list.paths.push_back(candidate);
        lock.unlock();
        std::FILE* file = _fdopen(fd, "wb");
        if (file == nullptr) {
            _close(fd);
            _wunlink(candidate.c_str());
            Unlist(candidate);
            return nullptr;
        }
        staged_path = Utf8Path(candidate);
        return file;
    }
    errno = EEXIST;
    return nullptr;
}

FileStatus FileToReplace(const std::string& requested_path, std::string& path) {
    // A read-only file is left as it is, as an editor leaves it.
    const DWORD attributes = GetFileAttributesW(NativePath(requested_path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return FileStatus::Failed(
            requested_path, std::system_category().message(ERROR_ACCESS_DENIED), FileStep::kWrite);
    }
    path = requested_path;
    return {};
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
