#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_helpers.h"

namespace kora {

// The private area of compiles: a folder of the user's own, the first of
// these that is usable:
//   POSIX: $XDG_RUNTIME_DIR/kora, $XDG_CACHE_HOME/kora (by default
//          ~/.cache/kora), then TMPDIR/kora-work-UID;
//   Windows: the user's local application data (kora\work), then the
//          temporary folder (kora-work).
// On POSIX a candidate is usable only when nobody else can swap any part of
// its path: every folder on the way is owned by the system or the user, none
// is a link, none can be written by others unless it is sticky, and the area
// itself is the user's own with no access for others. An unusable candidate
// is passed over with a note; inside the chosen one everything is made and
// removed relative to its handle, opened once and checked.
//
// It holds one work folder per running compile ("kora-compile-XXXXXX", with
// "kora-compile-XXXXXX.lock" beside it, held while the compile runs) and, on
// Windows, one lock file per source folder being compiled
// ("folder-HASH.lock"). Nothing in it belongs to the user: a work folder
// whose lock nobody holds was left by a compile that did not end, and is
// removed by the next one.
class CompileArea {
  public:
    // Chooses and opens the area, made when missing. Fails only when no
    // candidate is usable; the failure's path then names each candidate
    // with its reason, one a line (CR LF between).
    FileStatus Open();
    // Ends with the separator; empty until opened.
    const std::string& Path() const { return path_; }
    // The open folder (a file descriptor on POSIX); -1 on Windows, where the
    // area is reached by its path.
    intptr_t Handle() const { return handle_ ? handle_->value : -1; }
    // One line for each candidate passed over, in Japanese for the log.
    const std::vector<std::string>& Notes() const { return notes_; }

  private:
    struct OpenFolder {
        intptr_t value = -1;
        ~OpenFolder();
    };
    std::string path_;
    std::shared_ptr<OpenFolder> handle_;
    std::vector<std::string> notes_;
};

// The note for a candidate passed over: the candidate and why.
std::string CandidateNote(const std::string& candidate, const std::string& reason);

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

    // Takes the lock on the file of that name in the area, made when
    // missing (never through a link), without waiting. Succeeds with Held()
    // false when another holder has it; fails when the file cannot be
    // opened.
    FileStatus TryLockIn(const CompileArea& area, const std::string& name);
    // Takes the lock that stands for a source folder, without waiting, as
    // TryLockIn does. On POSIX it is a lock on the folder itself (on an open
    // handle of it), so it holds whatever work area each compile uses; on
    // Windows a lock file in the area, removed once its last holder lets
    // it go.
    FileStatus TryLockFolder(const CompileArea& area, const std::string& folder);
    bool Held() const { return handle_ != kNone; }
    void Release();

  private:
    static constexpr intptr_t kNone = -1;
    intptr_t handle_ = kNone;
};

// The lock file that stands for a source folder: one name for every
// spelling of the folder (links, "..", letter case on Windows).
std::string FolderLockPath(const CompileArea& area, const std::string& folder);

// A new, empty work folder in the area, its lock held while the object
// lives. Remove() deletes the folder and everything in it.
class WorkFolder {
  public:
    FileStatus Make(const CompileArea& area);
    // Ends with the separator; empty until made.
    const std::string& Path() const { return path_; }
    void Remove();
    ~WorkFolder() { Remove(); }

  private:
    CompileArea area_;
    std::string name_;
    std::string path_;
    FileLock lock_;
};

// Removes the work folders of compiles that ended without their clean-up
// (killed, crashed, power lost): those whose lock nobody holds.
void SweepAbandonedWorkFolders(const CompileArea& area);

// The platform's side of the area, each relative to the area's handle on
// POSIX: whether an entry of that name exists (a link counts), a new folder
// of the user's alone (false when the name is taken or it cannot be made),
// the removal of an entry and, for a folder, everything in it (true when it
// is gone), and the names of the entries.
bool EntryExistsIn(const CompileArea& area, const std::string& name);
FileStatus MakeFolderIn(const CompileArea& area, const std::string& name);
bool RemoveEntryIn(const CompileArea& area, const std::string& name);
std::vector<std::string> EntryNamesIn(const CompileArea& area);

}  // namespace kora
