#include "platform/file_system.h"

namespace kora {
namespace {

class RealFiles : public FileSystem {
  public:
    bool Exists(const std::string& path) override { return FileExists(path); }
    FileStatus ReadInBlocks(const std::string& path, const BlockReader& take) override {
        return ReadFileInBlocks(path, take);
    }
    FileStatus Read(const std::string& path, std::string& bytes) override {
        return ReadWholeFile(path, bytes);
    }
    std::vector<std::string> List(const std::string& pattern) override {
        return ListMatchingFiles(pattern);
    }
    FileStatus Copy(const std::string& from, const std::string& to) override {
        return CopyOneFile(from, to);
    }
    FileStatus Install(const std::string& from, const std::string& to) override {
        std::string bytes;
        if (FileStatus read = ReadWholeFile(from, bytes); !read) return read;
        return WriteFileInPlace(to, bytes);
    }
    FileStatus Write(const std::string& path, const std::string& bytes) override {
        return WriteFileReplacing(path, bytes);
    }
    FileStatus WorkArea(CompileArea& area) override {
        FileStatus made = area.Open();
        if (made) SweepAbandonedWorkFolders(area);
        return made;
    }
    FileStatus LockFolder(const CompileArea& area, const std::string& folder,
                          FileLock& lock) override {
        return lock.TryLockFolder(area, folder);
    }
    FileStatus MakeWorkFolder(const CompileArea& area, WorkFolder& folder) override {
        return folder.Make(area);
    }
    void RemoveWorkFolder(WorkFolder& folder) override { folder.Remove(); }
};

}  // namespace

FileSystem& RealFileSystem() {
    static RealFiles files;
    return files;
}

}  // namespace kora
