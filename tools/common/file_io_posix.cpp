/*
 * Reads whole files and stages output files with POSIX calls. Each staged temporary file stays in
 * a process-wide list from its creation until Commit or Discard untracks it. The handler installed
 * by RemoveStagedFilesOnStopSignals unlinks every listed file, then lets the signal end the
 * process. The list only changes while the stop signals are blocked, and reads and writes
 * interrupted by EINTR are retried.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "file_io.h"

namespace kora::tools {

namespace {

std::string Describe(const std::filesystem::path& path, int error_number) {
    return path.string() + ": " + std::strerror(error_number);
}

// The staged files not yet committed. The stop signals are blocked while
// the list changes, so the handler always sees it whole; the handler only
// reads it.
std::vector<std::string>& StagedPaths() {
    static std::vector<std::string> paths;
    return paths;
}

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

class StopSignalsBlocked {
  public:
    StopSignalsBlocked() {
        sigset_t stop;
        sigemptyset(&stop);
        for (int signal_number : kStopSignals) sigaddset(&stop, signal_number);
        // The old mask is kept so the destructor restores it exactly, leaving blocked any signal
        // that was blocked before.
        sigprocmask(SIG_BLOCK, &stop, &previous_);
    }
    ~StopSignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

  private:
    sigset_t previous_;
};

void Untrack(const std::string& path) {
    StopSignalsBlocked blocked;
    std::vector<std::string>& paths = StagedPaths();
    // Searches from the end and removes only the last matching entry; std::next(found).base() is
    // the forward iterator to that same element.
    auto found = std::find(paths.rbegin(), paths.rend(), path);
    if (found != paths.rend()) paths.erase(std::next(found).base());
}

void RemoveStagedAndEnd(int signal_number) {
    // Restoring the default action and raising again makes the process end by the same signal, so
    // its parent sees how it stopped.
    for (const std::string& path : StagedPaths()) ::unlink(path.c_str());
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

}  // namespace

void RemoveStagedFilesOnStopSignals() {
    struct sigaction action {};
    action.sa_handler = RemoveStagedAndEnd;
    sigemptyset(&action.sa_mask);
    // While the handler runs, the other stop signals are held back, so it is never entered twice
    // at once.
    for (int signal_number : kStopSignals) sigaddset(&action.sa_mask, signal_number);
    for (int signal_number : kStopSignals) {
        // A signal ignored when we started (nohup) stays ignored.
        struct sigaction previous {};
        sigaction(signal_number, nullptr, &previous);
        if (previous.sa_handler != SIG_IGN) sigaction(signal_number, &action, nullptr);
    }
}

Result<std::string> ReadWholeFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Error{"cannot open " + Describe(path, errno)};
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return Error{"cannot read " + path.string() + ": it is a folder"};
    }
    std::string bytes;
    // st_size is only a capacity hint; reading goes on until read returns 0, so a file of any
    // actual size is read whole.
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
    // For output.prc the pattern is .output.prc.XXXXXX, and mkstemp replaces the Xs with a unique
    // suffix.
    staged_name += ".XXXXXX";
    std::string pattern = (folder / staged_name).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = -1;
    {
        // Made and listed at once, so that a stop never misses it.
        StopSignalsBlocked blocked;
        fd = ::mkstemp(name.data());
        if (fd >= 0) StagedPaths().push_back(name.data());
    }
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
    if (!temp_path_.empty()) {
        ::unlink(temp_path_.c_str());
        // The file is unlinked first and untracked after, so a stop signal in between at worst
        // unlinks a name that is already gone.
        Untrack(temp_path_.string());
    }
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
    // fd_ is reset before the result is checked, so a failed close is never repeated on the same
    // descriptor number.
    fd_ = -1;
    if (closed != 0) return Error{"cannot write " + Describe(final_path_, errno)};
    return Status::Ok();
}

Status StagedFile::Commit() {
    if (temp_path_.empty()) return Error{"cannot write " + final_path_.string()};
    // Closing first means an error from close stops the commit while the file still has its
    // temporary name.
    if (Status closed = Close(); !closed.IsOk()) return closed;
    // When the rename fails, the temporary name stays set and listed, so the destructor removes
    // the file.
    if (::rename(temp_path_.c_str(), final_path_.c_str()) != 0) {
        return Error{"cannot write " + Describe(final_path_, errno)};
    }
    Untrack(temp_path_.string());
    // Clearing the name keeps Discard from unlinking the file that now has its final name.
    temp_path_.clear();
    return Status::Ok();
}

}  // namespace kora::tools
