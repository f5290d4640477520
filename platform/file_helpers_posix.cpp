#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/file_helpers.h"
#include "platform/native_file.h"
#include "platform/native_path.h"
#include "platform/staged_file.h"

namespace kora {

const char kPathSeparator = '/';

std::filesystem::path NativePath(const std::string& utf8) {
    return std::filesystem::path(utf8);
}

std::filesystem::path NativeFolderPath(const std::string& utf8) {
    return NativePath(utf8);
}

std::string Utf8Path(const std::filesystem::path& path) {
    return path.string();
}

bool IsHiddenFile(const std::filesystem::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    return !name.empty() && name[0] == '.';
}

namespace {

// The staged files not yet committed. The stop signals are blocked while
// the list changes, so the handler always sees it whole; the handler only
// reads it. Compiles on several threads change it in turn, under the lock.
std::vector<std::string>& StagedPaths() {
    static std::vector<std::string> paths;
    return paths;
}
std::mutex& StagedPathsLock() {
    static std::mutex lock;
    return lock;
}

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

class StopSignalsBlocked {
  public:
    StopSignalsBlocked() {
        sigset_t stop;
        sigemptyset(&stop);
        for (int signal_number : kStopSignals) sigaddset(&stop, signal_number);
        pthread_sigmask(SIG_BLOCK, &stop, &previous_);
    }
    ~StopSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

  private:
    sigset_t previous_;
};

void Unlist(const std::string& path) {
    StopSignalsBlocked blocked;
    std::lock_guard<std::mutex> lock(StagedPathsLock());
    std::vector<std::string>& paths = StagedPaths();
    auto found = std::find(paths.rbegin(), paths.rend(), path);
    if (found != paths.rend()) paths.erase(std::next(found).base());
}

void RemoveStagedAndEnd(int signal_number) {
    for (const std::string& path : StagedPaths()) unlink(path.c_str());
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

mode_t NewFileMode(const std::string& replaced_path) {
    struct stat replaced;
    if (stat(replaced_path.c_str(), &replaced) == 0) return replaced.st_mode & 07777;
    // The mask can only be read by setting it, which would change it for a
    // moment for every thread; it is read once.
    static const mode_t mask = [] {
        const mode_t read = umask(0);
        umask(read);
        return read;
    }();
    return 0666 & ~mask;
}

}  // namespace

void RemoveStagedFilesOnStopSignals() {
    struct sigaction action {};
    action.sa_handler = RemoveStagedAndEnd;
    sigemptyset(&action.sa_mask);
    for (int signal_number : kStopSignals) sigaddset(&action.sa_mask, signal_number);
    for (int signal_number : kStopSignals) {
        struct sigaction previous {};
        sigaction(signal_number, nullptr, &previous);
        if (previous.sa_handler != SIG_IGN) sigaction(signal_number, &action, nullptr);
    }
}

std::FILE* OpenForReading(const std::string& path) {
    return std::fopen(path.c_str(), "rbe");
}

std::FILE* CreateStagedFile(const std::string& final_path, std::string& staged_path) {
    // The staged file sits in the destination folder so that the final
    // rename never crosses a file system.
    std::string name = DirectoryPart(final_path) + "." + FileNamePart(final_path) + ".XXXXXX";
    int fd = -1;
    {
        // Made and listed at once, so that a stop never misses it.
        StopSignalsBlocked blocked;
        std::lock_guard<std::mutex> lock(StagedPathsLock());
        fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) StagedPaths().push_back(name);
    }
    if (fd < 0) return nullptr;
    std::FILE* file = nullptr;
    if (fchmod(fd, NewFileMode(final_path)) == 0) file = fdopen(fd, "wb");
    if (file == nullptr) {
        const int saved = errno;
        close(fd);
        RemoveStagedFile(name);
        errno = saved;
        return nullptr;
    }
    staged_path = name;
    return file;
}

bool FlushFileToDisk(std::FILE* file) {
    return fsync(fileno(file)) == 0;
}

FileStatus MoveStagedIntoPlace(const std::string& staged_path, const std::string& final_path) {
    if (rename(staged_path.c_str(), final_path.c_str()) != 0) {
        return FileStatus::Failed(final_path, std::strerror(errno), FileStep::kWrite);
    }
    Unlist(staged_path);
    return {};
}

bool RemoveStagedFile(const std::string& staged_path) {
    const bool removed = unlink(staged_path.c_str()) == 0;
    Unlist(staged_path);
    return removed;
}

FileStatus FileToReplace(const std::string& requested_path, std::string& path) {
    // A link stays a link: the file it leads to is the one replaced. A file
    // without any write permission is left as it is, as an editor leaves it.
    path = requested_path;
    struct stat link;
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::error_code error;
        const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
        if (error) return FileStatus::Failed(requested_path, error.message(), FileStep::kWrite);
        path = target.string();
    }
    struct stat existing;
    if (stat(path.c_str(), &existing) == 0 &&
        ((existing.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0)) {
        return FileStatus::Failed(requested_path, std::strerror(EACCES), FileStep::kWrite);
    }
    return {};
}

std::string ProgramFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return CurrentFolder();
    return executable.parent_path().string();
}

}  // namespace kora
