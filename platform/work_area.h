#pragma once

#include <cstdint>
#include <string>

#include "platform/file_helpers.h"

namespace kora {

// The private area of a compile: a folder of the user's own under the
// system's temporary folder ("kora-work-UID" on POSIX, "kora-work" on
// Windows). It holds one work folder per running compile
// ("kora-compile-XXXXXX", with "kora-compile-XXXXXX.lock" beside it, held
// while the compile runs) and, on Windows, one lock file per source folder
// being compiled ("folder-HASH.lock"). Nothing in it belongs to the user: a work folder
// whose lock nobody holds was left by a compile that did not end, and is
// removed by the next one.

// An advisory lock on a file (flock on POSIX, LockFileEx on Windows), held
// until the object goes away or the process ends, however it ends.
class FileLock {
  public:
    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(FileLock&& other) noexcept : handle_(other.handle_) { other.handle_ = kNone; }
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock on the file at path, made when missing, without
    // waiting. Succeeds with Held() false when another holder has it; fails
    // when the file cannot be opened.
    FileStatus TryLock(const std::string& path);
    // Takes the lock that stands for a source folder, without waiting, as
    // TryLock does. On POSIX it is a lock on the folder itself (on an open
    // handle of it), so it holds whatever work area each compile uses; on
    // Windows a lock file in the area, removed once its last holder lets
    // it go.
    FileStatus TryLockFolder(const std::string& area, const std::string& folder);
    bool Held() const { return handle_ != kNone; }
    void Release();

  private:
    static constexpr intptr_t kNone = -1;
    intptr_t handle_ = kNone;
};

// The area, made when missing and refused when it is not the user's own
// private folder; the path ends with the separator.
FileStatus PrivateWorkArea(std::string& area);

// The lock file that stands for a source folder: one name for every
// spelling of the folder (links, "..", letter case on Windows).
std::string FolderLockPath(const std::string& area, const std::string& folder);

// A new, empty work folder in the area, its lock held while the object
// lives. Remove() deletes the folder and everything in it.
class WorkFolder {
  public:
    FileStatus Make(const std::string& area);
    // Ends with the separator; empty until made.
    const std::string& Path() const { return path_; }
    void Remove();
    ~WorkFolder() { Remove(); }

  private:
    std::string path_;
    std::string lock_path_;
    FileLock lock_;
};

// Removes the work folders of compiles that ended without their clean-up
// (killed, crashed, power lost): those whose lock nobody holds.
void SweepAbandonedWorkFolders(const std::string& area);

}  // namespace kora
