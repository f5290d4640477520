#pragma once

#include <string>
#include <vector>

#include "platform/file_helpers.h"
#include "platform/work_area.h"

namespace kora {

// The file operations of a compile (the script and the project written,
// the copies, the output installed, the work area and its folders), reached through one object so
// that a test can make any of them fail on a chosen path. The real one calls the file helpers and
// the work area; every failure carries the path and the system's reason.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    virtual bool Exists(const std::string& path) = 0;
    // A file's bytes, block by block as ReadFileInBlocks hands them, or whole.
    virtual FileStatus ReadInBlocks(const std::string& path, const BlockReader& take) = 0;
    virtual FileStatus Read(const std::string& path, std::string& bytes) = 0;
    virtual std::vector<std::string> List(const std::string& pattern) = 0;
    // The names of every regular file in folder ("" is the current folder).
    virtual FileStatus ListFolder(const std::string& folder, std::vector<std::string>& names) = 0;
    virtual FileStatus Copy(const std::string& from, const std::string& to) = 0;
    // Puts a copy of from in place of to: written under a temporary name in
    // to's folder and renamed over it, so that to is either the old file or
    // the whole new one, never neither and never half.
    virtual FileStatus Install(const std::string& from, const std::string& to) = 0;
    // Writes bytes as the whole of path, replacing it only once they are all
    // written: path is either the old file or the new one.
    virtual FileStatus Write(const std::string& path, const std::string& bytes) = 0;
    // The area is chosen and opened, and the work folders compiles left
    // behind are swept from it.
    virtual FileStatus WorkArea(CompileArea& area) = 0;
    virtual FileStatus LockFolder(const CompileArea& area, const std::string& folder,
                                  FileLock& lock) = 0;
    virtual FileStatus MakeWorkFolder(const CompileArea& area, WorkFolder& folder) = 0;
    virtual void RemoveWorkFolder(WorkFolder& folder) = 0;
};

// The file system itself.
FileSystem& RealFileSystem();

}  // namespace kora
