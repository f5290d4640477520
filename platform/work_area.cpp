/*
 * Names, makes and removes work folders, each paired with a lock file named after it, and sweeps
 * abandoned ones. Make takes the lock before making the folder, Remove deletes the folder before
 * the lock file, and the sweep removes only what it could lock, so a running compile's folder is
 * passed over.
 */
#include "platform/work_area.h"

#include <cstdio>
#include <random>

#include "platform/native_path.h"

namespace kora {

// The platform's side: one spelling of a folder for the lock's name.
std::string FolderKey(const std::string& folder);

namespace {

constexpr const char* kWorkFolderPrefix = "kora-compile-";
constexpr const char* kLockSuffix = ".lock";

// Writes the low digits*4 bits of value as lower-case hex, zero-padded and cut off on the left:
// HexText(0x1f, 4) is "001f", HexText(0x12345, 4) is "2345".
std::string HexText(uint64_t value, int digits) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<size_t>(i)] = kDigits[value & 15];
    return text;
}

// FNV-1a: the same number for the same text in every process.
uint64_t StableHash(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string WithoutSeparator(const std::string& folder) {
    return !folder.empty() && folder.back() == kPathSeparator ? folder.substr(0, folder.size() - 1)
                                                              : folder;
}

}  // namespace

// Releases the lock held so far before taking over the other's handle; the self check keeps a
// self-move from dropping its own lock.
FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        handle_ = other.handle_;
        other.handle_ = kNone;
    }
    return *this;
}

std::string CandidateNote(const std::string& candidate, const std::string& reason) {
    return "作業フォルダの候補を使いません: " + candidate + " (" + reason + ")";
}

std::string FolderLockPath(const CompileArea& area, const std::string& folder) {
    // Drops one trailing separator so "src/" and "src" share a key, then names the file by the
    // key's 64-bit hash in 16 hex digits.
    return area.Path() + "folder-" + HexText(StableHash(FolderKey(WithoutSeparator(folder))), 16) +
           kLockSuffix;
}

FileStatus WorkFolder::Make(const CompileArea& area) {
    Remove();
    std::random_device device;
    // Two 32-bit draws fill the 64-bit seed.
    std::mt19937_64 numbers((static_cast<uint64_t>(device()) << 32) ^ device());
    FileStatus last_failure = FileStatus::Failed(area.Path(), "no free name");
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = kWorkFolderPrefix + HexText(numbers(), 12);
        const std::string lock_name = name + kLockSuffix;
        if (EntryExistsIn(area, lock_name)) continue;
        FileLock lock;
        if (FileStatus locked = lock.TryLockIn(area, lock_name); !locked) {
            last_failure = locked;
            continue;
        }
        // Another process holds this name's lock, so the name is in use; its lock file is left
        // alone.
        if (!lock.Held()) continue;
        if (FileStatus made = MakeFolderIn(area, name); !made) {
            last_failure = made;
            // The lock file this attempt made is removed, so no lock file is left without its
            // folder.
            RemoveEntryIn(area, lock_name);
            continue;
        }
        area_ = area;
        name_ = name;
        path_ = area.Path() + name + kPathSeparator;
        lock_ = std::move(lock);
        return {};
    }
    // After 100 taken names with no other failure, this is the "no free name" failure.
    return last_failure;
}

void WorkFolder::Remove() {
    if (path_.empty()) return;
    // A folder that could not be removed keeps its lock file, so that the
    // next compile's sweep finds it.
    if (RemoveEntryIn(area_, name_)) RemoveEntryIn(area_, name_ + kLockSuffix);
    lock_.Release();
    area_ = CompileArea();
    name_.clear();
    path_.clear();
}

void SweepAbandonedWorkFolders(const CompileArea& area) {
    const std::string suffix = kLockSuffix;
    for (const std::string& name : EntryNamesIn(area)) {
        if (name.rfind(kWorkFolderPrefix, 0) != 0 || name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        FileLock lock;
        // A lock held by another process marks a compile still running; this lock is released at
        // the end of the iteration.
        if (!lock.TryLockIn(area, name) || !lock.Held()) continue;
        if (RemoveEntryIn(area, name.substr(0, name.size() - suffix.size())))
            RemoveEntryIn(area, name);
    }
}

}  // namespace kora
