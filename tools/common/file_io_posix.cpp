#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "file_io.h"

namespace kora::tools {

namespace {

std::string Describe(const std::filesystem::path& path, int error_number) {
    return path.string() + ": " + std::strerror(error_number);
}

}  // namespace

Result<std::string> ReadWholeFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Error{"cannot open " + Describe(path, errno)};
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return Error{"cannot read " + path.string() + ": it is a folder"};
    }
    std::string bytes;
    if (info.st_size > 0) bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int saved = errno;
            ::close(fd);
            return Error{"cannot read " + Describe(path, saved)};
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return bytes;
}

Result<StagedFile> StagedFile::Create(const std::filesystem::path& final_path) {
    // The temporary file sits in the destination folder so that the final
    // rename never crosses a file system.
    std::filesystem::path folder = final_path.parent_path();
    if (folder.empty()) folder = ".";
    std::string staged_name = ".";
    staged_name += final_path.filename().string();
    staged_name += ".XXXXXX";
    std::string pattern = (folder / staged_name).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return Error{"cannot write " + Describe(final_path, errno)};
    // mkstemp creates the file for the owner only; give it the permissions an
    // ordinary new file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    return StagedFile(final_path, std::filesystem::path(name.data()), fd);
}

void StagedFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_path_.empty()) ::unlink(temp_path_.c_str());
    temp_path_.clear();
}

Status StagedFile::Write(std::string_view bytes) {
    if (fd_ < 0) return Error{"cannot write " + final_path_.string() + ": file is closed"};
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd_, bytes.data(), bytes.size());
        if (done < 0) {
            if (errno == EINTR) continue;
            return Error{"cannot write " + Describe(final_path_, errno)};
        }
        bytes.remove_prefix(static_cast<size_t>(done));
    }
    return Status::Ok();
}

Status StagedFile::Close() {
    if (fd_ < 0) return Status::Ok();
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) return Error{"cannot write " + Describe(final_path_, errno)};
    return Status::Ok();
}

Status StagedFile::Commit() {
    if (temp_path_.empty()) return Error{"cannot write " + final_path_.string()};
    if (Status closed = Close(); !closed.IsOk()) return closed;
    if (::rename(temp_path_.c_str(), final_path_.c_str()) != 0) {
        return Error{"cannot write " + Describe(final_path_, errno)};
    }
    temp_path_.clear();
    return Status::Ok();
}

}  // namespace kora::tools
