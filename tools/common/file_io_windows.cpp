// Whole-file input and staged output on Windows: the same contract as the
// POSIX file, with wide-character paths and MoveFileEx for the final rename.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "file_io.h"

namespace kora::tools {
namespace {

// Gives the same wording as the POSIX build: the path, then the C library's text for the errno
// value.
std::string Describe(const std::filesystem::path& path, int error_number) {
    return path.string() + ": " + std::strerror(error_number);
}

}  // namespace

// No stop-signal handling is installed, and nothing keeps a list of staged files here.
void RemoveStagedFilesOnStopSignals() {}

Result<std::string> ReadWholeFile(const std::filesystem::path& path) {
    // _O_BINARY keeps the bytes free of newline translation, and _O_NOINHERIT keeps the descriptor
    // out of child processes.
    const int fd = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) return Error{"cannot open " + Describe(path, errno)};
    struct _stat64 info {};
    if (::_fstat64(fd, &info) == 0 && (info.st_mode & _S_IFDIR)) {
        ::_close(fd);
        return Error{"cannot read " + path.string() + ": it is a folder"};
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const int got = ::_read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            const int saved = errno;
            ::_close(fd);
            return Error{"cannot read " + Describe(path, saved)};
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::_close(fd);
    return bytes;
}

Result<StagedFile> StagedFile::Create(const std::filesystem::path& final_path) {
    std::filesystem::path folder = final_path.parent_path();
    if (folder.empty()) folder = ".";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The candidate name is a dot, the final file name, a dot and a random number, placed in
        // the destination folder.
        const std::filesystem::path candidate =
            folder / (L"." + final_path.filename().wstring() + L"." + std::to_wstring(random()));
        // _O_EXCL makes the open fail with EEXIST when the name is taken, so an existing file is
        // never reused.
        const int fd =
            ::_wopen(candidate.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                     _S_IREAD | _S_IWRITE);
        if (fd >= 0) return StagedFile(final_path, candidate, fd);
        // Only a name collision leads to another attempt; any other error ends Create at once.
        if (errno != EEXIST) return Error{"cannot write " + Describe(final_path, errno)};
    }
    // All 100 candidate names were taken, so the failure is reported as EEXIST.
    return Error{"cannot write " + Describe(final_path, EEXIST)};
}

void StagedFile::Discard() {
    if (fd_ >= 0) ::_close(fd_);
    fd_ = -1;
    if (!temp_path_.empty()) ::_wunlink(temp_path_.c_str());
    temp_path_.clear();
}

Status StagedFile::Write(std::string_view bytes) {
    if (fd_ < 0) return Error{"cannot write " + final_path_.string() + ": file is closed"};
    while (!bytes.empty()) {
        // _write takes an unsigned count, so the bytes go out in chunks of at most 2^30.
        const unsigned chunk = static_cast<unsigned>(std::min<size_t>(bytes.size(), 1u << 30));
        const int done = ::_write(fd_, bytes.data(), chunk);
        if (done < 0) return Error{"cannot write " + Describe(final_path_, errno)};
        bytes.remove_prefix(static_cast<size_t>(done));
    }
    return Status::Ok();
}

Status StagedFile::Close() {
    if (fd_ < 0) return Status::Ok();
    const int closed = ::_close(fd_);
    // fd_ is reset whatever _close returns, so neither Close nor Discard closes it twice.
    fd_ = -1;
    if (closed != 0) return Error{"cannot write " + Describe(final_path_, errno)};
    return Status::Ok();
}

Status StagedFile::Commit() {
    if (temp_path_.empty()) return Error{"cannot write " + final_path_.string()};
    if (Status closed = Close(); !closed.IsOk()) return closed;
    // MOVEFILE_REPLACE_EXISTING lets the move overwrite an earlier output, and
    // MOVEFILE_WRITE_THROUGH makes the call return only after the move reaches the disk.
    if (!::MoveFileExW(temp_path_.c_str(), final_path_.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return Error{"cannot write " + final_path_.string() + ": cannot replace the file"};
    }
    // Clearing the name keeps the destructor from deleting the committed file.
    temp_path_.clear();
    return Status::Ok();
}

}  // namespace kora::tools
