#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "file_helpers.h"
#include "native_path.h"

namespace kora {

const char kPathSeparator = '/';

std::filesystem::path NativePath(const std::string& utf8) {
    return std::filesystem::path(utf8);
}

std::string Utf8Path(const std::filesystem::path& path) {
    return path.string();
}

bool IsHiddenFile(const std::filesystem::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    return !name.empty() && name[0] == '.';
}

namespace {

mode_t CurrentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

FileStatus WriteFileReplacing(const std::string& requested_path, const std::string& bytes) {
    // A link stays a link: the file it leads to is the one replaced. A file
    // without any write permission is left as it is, as an editor leaves it.
    std::string path = requested_path;
    struct stat link;
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
        if (error) return FileStatus::Failed(requested_path, error.message());
        path = target.string();
    }
    struct stat existing;
    if (stat(path.c_str(), &existing) == 0 &&
        ((existing.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0)) {
        return FileStatus::Failed(requested_path, std::strerror(EACCES));
    }
    std::string temporary = DirectoryPart(path) + "." + FileNamePart(path) + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return FileStatus::Failed(requested_path, std::strerror(errno));

    // The new file gets the permissions of the one it replaces, or those a
    // newly created file would get.
    struct stat old_file;
    const mode_t mode =
        stat(path.c_str(), &old_file) == 0 ? (old_file.st_mode & 07777) : (0666 & ~CurrentUmask());
    bool ok = WriteAll(fd, bytes);
    int saved_errno = errno;
    if (ok && fchmod(fd, mode) != 0) ok = false, saved_errno = errno;
    if (ok && fsync(fd) != 0) ok = false, saved_errno = errno;
    if (close(fd) != 0 && ok) ok = false, saved_errno = errno;
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) ok = false, saved_errno = errno;
    if (!ok) {
        unlink(temporary.c_str());
        return FileStatus::Failed(requested_path, std::strerror(saved_errno));
    }
    return {};
}

bool CanCreateFileIn(const std::string& folder) {
    std::string probe = folder + ".kora-probe-XXXXXX";
    const int fd = mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, "\r\n");
    if (close(fd) != 0) ok = false;
    if (unlink(probe.c_str()) != 0) ok = false;
    return ok;
}

std::string ProgramFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return CurrentFolder();
    return executable.parent_path().string();
}

}  // namespace kora
