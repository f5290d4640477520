#include "platform/work_area.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/native_path.h"

namespace kora {

// The platform's side: one spelling of a folder for the lock's name.
std::string FolderKey(const std::string& folder);

namespace {

namespace fs = std::filesystem;

constexpr const char* kWorkFolderPrefix = "kora-compile-";
constexpr const char* kLockSuffix = ".lock";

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

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        Release();
        handle_ = other.handle_;
        other.handle_ = kNone;
    }
    return *this;
}

std::string FolderLockPath(const std::string& area, const std::string& folder) {
    return area + "folder-" + HexText(StableHash(FolderKey(WithoutSeparator(folder))), 16) +
           kLockSuffix;
}

FileStatus WorkFolder::Make(const std::string& area) {
    Remove();
    std::random_device device;
    std::mt19937_64 numbers((static_cast<uint64_t>(device()) << 32) ^ device());
    FileStatus last_failure = FileStatus::Failed(area, "no free name");
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = kWorkFolderPrefix + HexText(numbers(), 12);
        const std::string lock_path = area + name + kLockSuffix;
        std::error_code error;
        if (fs::exists(NativePath(lock_path), error)) continue;
        FileLock lock;
        if (FileStatus locked = lock.TryLock(lock_path); !locked) {
            last_failure = locked;
            continue;
        }
        if (!lock.Held()) continue;
        const std::string folder = area + name;
        if (!fs::create_directory(NativePath(folder), error)) {
            last_failure = FileStatus::Failed(folder, error ? error.message() : "exists already");
            fs::remove(NativePath(lock_path), error);
            continue;
        }
        path_ = folder + kPathSeparator;
        lock_path_ = lock_path;
        lock_ = std::move(lock);
        return {};
    }
    return last_failure;
}

void WorkFolder::Remove() {
    if (path_.empty()) return;
    std::error_code error;
    fs::remove_all(NativePath(WithoutSeparator(path_)), error);
    // A folder that could not be removed keeps its lock file, so that the
    // next compile's sweep finds it.
    if (!error) fs::remove(NativePath(lock_path_), error);
    lock_.Release();
    path_.clear();
    lock_path_.clear();
}

void SweepAbandonedWorkFolders(const std::string& area) {
    std::error_code error;
    std::vector<std::string> lock_files;
    for (fs::directory_iterator it(NativePath(area), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = Utf8Path(it->path().filename());
        const std::string suffix = kLockSuffix;
        if (name.rfind(kWorkFolderPrefix, 0) == 0 && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            lock_files.push_back(name);
        }
    }
    for (const std::string& name : lock_files) {
        FileLock lock;
        if (!lock.TryLock(area + name) || !lock.Held()) continue;
        const std::string folder = area + name.substr(0, name.size() - 5);
        std::error_code ignored;
        fs::remove_all(NativePath(folder), ignored);
        if (!ignored) fs::remove(NativePath(area + name), ignored);
    }
}

}  // namespace kora
