#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/native_path.h"
#include "platform/work_area.h"

namespace kora {

std::string FolderKey(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, error);
    return error ? folder : canonical.string();
}

FileStatus FileLock::TryLock(const std::string& path) {
    Release();
    // A holder that removes the file after us may leave us holding a lock
    // on a name no longer there; then the file is opened again.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return FileStatus::Failed(path, std::strerror(errno));
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int saved = errno;
            close(fd);
            if (saved == EWOULDBLOCK || saved == EINTR) return {};
            return FileStatus::Failed(path, std::strerror(saved));
        }
        struct stat opened;
        struct stat named;
        if (fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
            handle_ = fd;
            return {};
        }
        close(fd);
    }
    return FileStatus::Failed(path, "the lock file keeps being replaced");
}

FileStatus FileLock::TryLockFolder(const std::string&, const std::string& folder) {
    Release();
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return FileStatus::Failed(folder, std::strerror(errno));
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int saved = errno;
        close(fd);
        if (saved == EWOULDBLOCK || saved == EINTR) return {};
        return FileStatus::Failed(folder, std::strerror(saved));
    }
    handle_ = fd;
    return {};
}

void FileLock::Release() {
    if (handle_ == kNone) return;
    close(static_cast<int>(handle_));
    handle_ = kNone;
}

FileStatus PrivateWorkArea(std::string& area) {
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) return FileStatus::Failed("TMPDIR", error.message());
    const std::string folder =
        (temporary / ("kora-work-" + std::to_string(static_cast<unsigned long>(getuid()))))
            .string();
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return FileStatus::Failed(folder, std::strerror(errno));
    }
    // Another user's folder, or a link planted under our name, is refused.
    struct stat status;
    if (lstat(folder.c_str(), &status) != 0)
        return FileStatus::Failed(folder, std::strerror(errno));
    if (!S_ISDIR(status.st_mode) || status.st_uid != getuid()) {
        return FileStatus::Failed(folder, "not a private folder of this user");
    }
    if ((status.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) {
        return FileStatus::Failed(folder, std::strerror(errno));
    }
    area = folder + kPathSeparator;
    return {};
}

}  // namespace kora
