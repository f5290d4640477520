// Windows side of the file helpers: wide-character paths, the C run-time's
// files for reading and writing, MoveFileEx for the final rename.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <random>
#include <system_error>

#include "file_helpers.h"
#include "native_file.h"
#include "native_path.h"
#include "staged_file.h"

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

void RemoveStagedFilesOnStopSignals() {}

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
    return {};
}

bool RemoveStagedFile(const std::string& staged_path) {
    return DeleteFileW(NativePath(staged_path).c_str()) != 0;
}

std::FILE* CreateStagedFile(const std::string& final_path, std::string& staged_path) {
    // Either slash may part the folders of a path here.
    const std::filesystem::path target = NativePath(final_path);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            target.parent_path() /
            (L"." + target.filename().wstring() + L"." + std::to_wstring(random() % 1000000));
        const int fd =
            _wopen(candidate.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                   _S_IREAD | _S_IWRITE);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return nullptr;
        std::FILE* file = _fdopen(fd, "wb");
        if (file == nullptr) {
            _close(fd);
            _wunlink(candidate.c_str());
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
