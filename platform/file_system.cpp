/*
 * Besides the folder listing, which walks the folder with the standard library's directory
 * iterator, each method forwards to the file helpers or to the work area, lock or work folder
 * object it is handed. One process-wide instance serves every caller.
 */
#include "platform/file_system.h"

#include <filesystem>

#include "platform/native_path.h"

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
    FileStatus ListFolder(const std::string& folder, std::vector<std::string>& names) override {
        std::error_code error;
        // An empty folder means "." here. The loop ends at the first error, and the names already
        // appended are kept; names is not cleared first.
        for (std::filesystem::directory_iterator
                 entry(folder.empty() ? std::filesystem::path(".") : NativePath(folder), error),
             end;
             !error && entry != end; entry.increment(error)) {
            std::error_code type_error;
            // An entry whose type cannot be read is skipped without failing. Hidden files are not
            // left out.
            if (entry->is_regular_file(type_error))
                names.push_back(Utf8Path(entry->path().filename()));
        }
        if (error) return FileStatus::Failed(folder, error.message(), FileStep::kOther);
        return {};
    }
    FileStatus Copy(const std::string& from, const std::string& to) override {
        return CopyOneFile(from, to);
    }
    FileStatus Install(const std::string& from, const std::string& to) override {
        std::string bytes;
        // The whole source is held in memory, then written in place, so a link standing at to is
        // itself replaced.
        if (FileStatus read = ReadWholeFile(from, bytes); !read) return read;
        return WriteFileInPlace(to, bytes);
    }
    FileStatus Write(const std::string& path, const std::string& bytes) override {
        return WriteFileReplacing(path, bytes);
    }
    FileStatus WorkArea(CompileArea& area) override {
        FileStatus made = area.Open();
        // Abandoned folders are swept only once the area opens, and the sweep does not change the
        // status returned.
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

// Built on the first call and shared from then on.
FileSystem& RealFileSystem() {
    static RealFiles files;
    return files;
}

}  // namespace kora
