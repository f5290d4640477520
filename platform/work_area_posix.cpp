#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/native_path.h"
#include "platform/work_area.h"

namespace kora {

// The user's cache folder ($XDG_CACHE_HOME, by default ~/.cache); empty when
// unknown.
std::string UserCacheFolder();

std::string FolderKey(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, error);
    return error ? folder : canonical.string();
}

namespace {

int AreaFd(const CompileArea& area) {
    return static_cast<int>(area.Handle());
}

// An open folder, closed when this goes.
class Fd {
  public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset(int fd = -1) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

  private:
    int fd_;
};

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Why a folder on the way to the area could be swapped by another user;
// empty when it cannot. It must belong to the system or to us, and a folder
// others may write to must be sticky, so that they cannot rename our entry.
std::string SwappableReason(const struct stat& status) {
    if (status.st_uid != 0 && status.st_uid != geteuid()) return "他のユーザーのフォルダです";
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (status.st_mode & S_ISVTX) == 0)
        return "他のユーザーも書き込めるフォルダです (スティッキービットなし)";
    return {};
}

// Why opening the entry `name` of the folder failed, in the note's words:
// a folder opened without following links fails alike for a link and for a
// file.
std::string OpenFailureReason(int parent, const char* name, int error) {
    struct stat status;
    if ((error == ELOOP || error == ENOTDIR) &&
        fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(status.st_mode)) return "リンクです";
        if (!S_ISDIR(status.st_mode)) return "フォルダではありません";
    }
    return std::strerror(error);
}

// Opens the folder at an absolute path one part at a time from the root,
// never through a link, each part checked as SwappableReason says; parts
// that are missing are made (mode 0700) when make_missing. Links in the
// path as given are resolved first: the folders they lead to are checked.
// -1 with reason (naming the part) when it cannot be trusted.
int OpenTrustedFolder(const std::string& path, bool make_missing, std::string& reason) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    if (error || !resolved.is_absolute()) {
        reason = path + ": " + (error ? error.message() : "not absolute");
        return -1;
    }
    std::vector<std::string> parts;
    for (const std::filesystem::path& part : resolved.relative_path())
        if (!part.empty() && part != ".") parts.push_back(part.string());
    Fd folder(open("/", kFolderFlags));
    if (folder.Get() < 0) {
        reason = std::string("/: ") + std::strerror(errno);
        return -1;
    }
    std::string so_far = "/";
    for (size_t i = 0;; ++i) {
        struct stat status;
        if (fstat(folder.Get(), &status) != 0) {
            reason = so_far + ": " + std::strerror(errno);
            return -1;
        }
        if (std::string why = SwappableReason(status); !why.empty()) {
            reason = so_far + ": " + why;
            return -1;
        }
        if (i == parts.size()) return folder.Release();
        const char* name = parts[i].c_str();
        so_far += (so_far == "/" ? "" : "/") + parts[i];
        int next = openat(folder.Get(), name, kFolderFlags);
        if (next < 0 && errno == ENOENT && make_missing &&
            (mkdirat(folder.Get(), name, 0700) == 0 || errno == EEXIST))
            next = openat(folder.Get(), name, kFolderFlags);
        if (next < 0) {
            reason = so_far + ": " + OpenFailureReason(folder.Get(), name, errno);
            return -1;
        }
        folder.Reset(next);
    }
}

// Opens (making it when missing) the area folder `name` in the trusted
// folder: it must be ours, a folder, not a link; access for others is
// taken away. -1 with reason when it is not ours.
int OpenPrivateFolder(int parent, const std::string& name, std::string& reason) {
    if (mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) {
        reason = std::strerror(errno);
        return -1;
    }
    Fd folder(openat(parent, name.c_str(), kFolderFlags));
    if (folder.Get() < 0) {
        reason = OpenFailureReason(parent, name.c_str(), errno);
        return -1;
    }
    struct stat status;
    if (fstat(folder.Get(), &status) != 0) {
        reason = std::strerror(errno);
        return -1;
    }
    if (status.st_uid != geteuid()) {
        reason = "他のユーザーのフォルダです";
        return -1;
    }
    if ((status.st_mode & 077) != 0 && fchmod(folder.Get(), 0700) != 0) {
        reason = std::strerror(errno);
        return -1;
    }
    return folder.Release();
}

struct Candidate {
    std::string base;  // the folder the area lies in
    std::string name;  // the area's own folder in it
    bool make_base = false;
};

std::vector<Candidate> Candidates() {
    std::vector<Candidate> candidates;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        candidates.push_back({runtime, "kora"});
    if (const std::string cache = UserCacheFolder(); !cache.empty())
        candidates.push_back({cache, "kora", true});
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    const std::string uid = std::to_string(static_cast<unsigned long>(geteuid()));
    candidates.push_back({error ? std::string("/tmp") : temporary.string(), "kora-work-" + uid});
    return candidates;
}

}  // namespace

CompileArea::OpenFolder::~OpenFolder() {
    if (value >= 0) close(static_cast<int>(value));
}

FileStatus CompileArea::Open() {
    path_.clear();
    handle_.reset();
    notes_.clear();
    std::string refused;
    for (const Candidate& candidate : Candidates()) {
        std::string base = candidate.base;
        while (base.size() > 1 && base.back() == '/') base.pop_back();
        const std::string folder = (base == "/" ? "" : base) + "/" + candidate.name;
        std::string reason;
        Fd parent(OpenTrustedFolder(base, candidate.make_base, reason));
        const int opened =
            parent.Get() < 0 ? -1 : OpenPrivateFolder(parent.Get(), candidate.name, reason);
        if (opened < 0) {
            notes_.push_back(CandidateNote(folder, reason));
            refused += (refused.empty() ? "" : "\r\n") + folder + " (" + reason + ")";
            continue;
        }
        handle_ = std::make_shared<OpenFolder>();
        handle_->value = opened;
        path_ = folder + kPathSeparator;
        return {};
    }
    return FileStatus::Failed(refused, "no private folder of this user");
}

bool EntryExistsIn(const CompileArea& area, const std::string& name) {
    struct stat status;
    return fstatat(AreaFd(area), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

FileStatus MakeFolderIn(const CompileArea& area, const std::string& name) {
    if (mkdirat(AreaFd(area), name.c_str(), 0700) != 0)
        return FileStatus::Failed(area.Path() + name, std::strerror(errno));
    return {};
}

namespace {

// Removes everything in the open folder; true when it is empty after.
bool EmptyFolder(int fd) {
    const int listed = dup(fd);
    if (listed < 0) return false;
    DIR* entries = fdopendir(listed);
    if (entries == nullptr) {
        close(listed);
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(entries)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(entries);
    bool emptied = true;
    for (const std::string& name : names) {
        if (unlinkat(fd, name.c_str(), 0) == 0) continue;
        if (errno != EISDIR && errno != EPERM) {
            emptied = emptied && errno == ENOENT;
            continue;
        }
        Fd inner(openat(fd, name.c_str(), kFolderFlags));
        emptied = inner.Get() >= 0 && EmptyFolder(inner.Get()) &&
                  unlinkat(fd, name.c_str(), AT_REMOVEDIR) == 0 && emptied;
    }
    return emptied;
}

}  // namespace

bool RemoveEntryIn(const CompileArea& area, const std::string& name) {
    const int fd = AreaFd(area);
    if (unlinkat(fd, name.c_str(), 0) == 0 || errno == ENOENT) return true;
    Fd folder(openat(fd, name.c_str(), kFolderFlags));
    if (folder.Get() < 0) return false;
    return EmptyFolder(folder.Get()) &&
           (unlinkat(fd, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT);
}

std::vector<std::string> EntryNamesIn(const CompileArea& area) {
    std::vector<std::string> names;
    const int listed = dup(AreaFd(area));
    if (listed < 0) return names;
    DIR* entries = fdopendir(listed);
    if (entries == nullptr) {
        close(listed);
        return names;
    }
    while (const dirent* entry = readdir(entries)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(entries);
    return names;
}

FileStatus FileLock::TryLockIn(const CompileArea& area, const std::string& name) {
    Release();
    const int folder = AreaFd(area);
    const std::string path = area.Path() + name;
    // A holder that removes the file after us may leave us holding a lock
    // on a name no longer there; then the file is opened again.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd =
            openat(folder, name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return FileStatus::Failed(path, std::strerror(errno));
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int saved = errno;
            close(fd);
            if (saved == EWOULDBLOCK || saved == EINTR) return {};
            return FileStatus::Failed(path, std::strerror(saved));
        }
        struct stat opened;
        struct stat named;
        if (fstat(fd, &opened) == 0 &&
            fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
            handle_ = fd;
            return {};
        }
        close(fd);
    }
    return FileStatus::Failed(path, "the lock file keeps being replaced");
}

FileStatus FileLock::TryLockFolder(const CompileArea&, const std::string& folder) {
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

}  // namespace kora
