#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/file_helpers.h"

namespace kora {

// A new file written under a name of its own in the folder of its final
// name ("." + the final name + a suffix no other file has), so that a reader
// never sees it half-written. Commit renames it over the final name; a file
// that was never committed is removed when the object goes away. It gets the
// permissions of the file it replaces, or those of a newly created file.
// Every failure names the final path at the step kWrite.
class StagedFile {
  public:
    StagedFile() = default;
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    // Creates the staged file for final_path; a file staged before is removed.
    FileStatus Create(const std::string& final_path);
    FileStatus Write(std::string_view bytes);
    // Writes what the system still holds of the file to the disk, so that a
    // power cut after the rename finds the new bytes.
    FileStatus FlushToDisk();
    // Ends writing and gives the open file back to the system; the file keeps
    // its staged name until Commit.
    FileStatus Close();
    FileStatus Commit();
    // Removes the staged file; what stands at the final name is untouched.
    void Discard();

    const std::string& FinalPath() const { return final_path_; }

  private:
    FileStatus Failed(int error_number) const;

    std::string final_path_;
    std::string staged_path_;
    std::FILE* file_ = nullptr;
};

// Makes a stop remove every staged file not yet committed before the
// program ends by it, so that a stopped tool leaves nothing behind: SIGTERM,
// SIGINT and SIGHUP on POSIX (a signal ignored at the start stays ignored),
// and on Windows the console's Ctrl-C, Ctrl-Break and closing. A program
// ended without notice (TerminateProcess, SIGKILL) cannot clean up.
void RemoveStagedFilesOnStopSignals();

}  // namespace kora
