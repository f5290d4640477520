/*
 * Provides a FileSystem for tests that passes each call on to RealFileSystem() but can make one
 * chosen operation fail. FailOn picks the operation and a text; Fails then reports a match for
 * that operation on any path containing the text. A matching call returns FileStatus::Failed with
 * the path instead of touching the disk. Paths read and work folders removed are kept in public
 * vectors for the test to inspect. Until FailOn is called nothing fails, because failing_ starts
 * at kNone.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace kora::testing {

// The real file system, except that one chosen operation fails on every path
// that contains a chosen text, with the reason "injected failure". Every
// call is recorded, so a test can tell which files were touched.
class FailingFileSystem : public FileSystem {
  public:
    enum class Operation {
        kNone,
        kRead,
        kLookUp,  // Exists and ListFolder
        kCopy,
        kInstall,
        kWrite,
        kWorkArea,
        kLockFolder,
        kMakeWorkFolder
    };

    // A later call replaces the earlier choice, so only one operation and one text fail at a time;
    // an empty path_part matches every path, since find of an empty string returns 0.
    void FailOn(Operation operation, std::string path_part) {
        failing_ = operation;
        path_part_ = std::move(path_part);
    }

    // A failed look-up reports the path as missing rather than as an error.
    bool Exists(const std::string& path) override {
        if (Fails(Operation::kLookUp, path)) return false;
        return RealFileSystem().Exists(path);
    }
    // The path is recorded before the failure check, so read_paths also lists reads that were made
    // to fail.
    FileStatus ReadInBlocks(const std::string& path, const BlockReader& take) override {
        read_paths.push_back(path);
        if (Fails(Operation::kRead, path)) return Failed(path);
        return RealFileSystem().ReadInBlocks(path, take);
    }
    FileStatus Read(const std::string& path, std::string& bytes) override {
        read_paths.push_back(path);
        if (Fails(Operation::kRead, path)) return Failed(path);
        return RealFileSystem().Read(path, bytes);
    }
    // List never fails; kLookUp covers only Exists and ListFolder.
    std::vector<std::string> List(const std::string& pattern) override {
        return RealFileSystem().List(pattern);
    }
    FileStatus ListFolder(const std::string& folder, std::vector<std::string>& names) override {
        if (Fails(Operation::kLookUp, folder)) return Failed(folder);
        return RealFileSystem().ListFolder(folder, names);
    }
    // Copy and Install are matched on the destination path only.
    FileStatus Copy(const std::string& from, const std::string& to) override {
        if (Fails(Operation::kCopy, to)) return Failed(to);
        return RealFileSystem().Copy(from, to);
    }
    FileStatus Install(const std::string& from, const std::string& to) override {
        if (Fails(Operation::kInstall, to)) return Failed(to);
        return RealFileSystem().Install(from, to);
    }
    FileStatus Write(const std::string& path, const std::string& bytes) override {
        if (Fails(Operation::kWrite, path)) return Failed(path);
        return RealFileSystem().Write(path, bytes);
    }
    // The real work area is made first, because its path is known only afterwards; when the
    // failure is injected, that area is not undone here, but the caller sees a failure.
    FileStatus WorkArea(CompileArea& area) override {
        FileStatus made = RealFileSystem().WorkArea(area);
        if (made && Fails(Operation::kWorkArea, area.Path())) return Failed(area.Path());
        return made;
    }
    FileStatus LockFolder(const CompileArea& area, const std::string& folder,
                          FileLock& lock) override {
        if (Fails(Operation::kLockFolder, folder)) return Failed(folder);
        return RealFileSystem().LockFolder(area, folder, lock);
    }
    FileStatus MakeWorkFolder(const CompileArea& area, WorkFolder& folder) override {
        if (Fails(Operation::kMakeWorkFolder, area.Path())) return Failed(area.Path());
        return RealFileSystem().MakeWorkFolder(area, folder);
    }
    // Removal never fails; each path is recorded before the real removal.
    void RemoveWorkFolder(WorkFolder& folder) override {
        removed_work_folders.push_back(folder.Path());
        RealFileSystem().RemoveWorkFolder(folder);
    }

    std::vector<std::string> removed_work_folders;
    std::vector<std::string> read_paths;

  private:
    // A plain substring match: a part such as "lock" matches every path that contains it anywhere.
    bool Fails(Operation operation, const std::string& path) const {
        return operation == failing_ && path.find(path_part_) != std::string::npos;
    }
    static FileStatus Failed(const std::string& path) {
        return FileStatus::Failed(path, "injected failure");
    }

    Operation failing_ = Operation::kNone;
    std::string path_part_;
};

}  // namespace kora::testing
