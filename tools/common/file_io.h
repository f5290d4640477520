#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "result.h"

namespace kora::tools {

Result<std::string> ReadWholeFile(const std::filesystem::path& path);

// Writes the bytes to a fresh temporary file beside `path` and renames it
// into place, so that a reader never sees a half-written file and a failure
// leaves whatever was there before untouched.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Makes SIGTERM, SIGINT and SIGHUP remove every staged file not yet
// committed before the tool ends by the signal, so that a stopped tool
// leaves nothing behind. Does nothing on Windows, where a tool is ended
// without notice.
void RemoveStagedFilesOnStopSignals();

// A temporary file in the folder of its final name. Writing happens under a
// name no other run uses; Commit renames it to the final name, and a file that
// was never committed is removed when the object goes away.
class StagedFile {
  public:
    static Result<StagedFile> Create(const std::filesystem::path& final_path);
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    Status Write(std::string_view bytes);
    // Ends writing and releases the file descriptor; the file stays under
    // its temporary name until Commit.
    Status Close();
    Status Commit();
    const std::filesystem::path& FinalPath() const { return final_path_; }

  private:
    StagedFile(std::filesystem::path final_path, std::filesystem::path temp_path, int fd);
    void Discard();

    std::filesystem::path final_path_;
    std::filesystem::path temp_path_;
    int fd_ = -1;
};

}  // namespace kora::tools
