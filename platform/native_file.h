#pragma once

#include <cstdio>
#include <string>

#include "platform/file_helpers.h"

// The few file calls that differ per system, under which the whole-file read,
// the staged file and the replacing write are written once. Paths are UTF-8
// text; failures set errno unless they return a FileStatus.
namespace kora {

// The file opened for reading bytes; nullptr when it cannot be.
std::FILE* OpenForReading(const std::string& path);

// Creates, exclusively, a file named "." + the final name + a suffix no
// other file has, in the folder of final_path, opened for writing, and lists
// it for removal on a stop signal. It gets the permissions of the file at
// final_path, or those a newly created file gets. nullptr when it cannot be
// made.
std::FILE* CreateStagedFile(const std::string& final_path, std::string& staged_path);

// True when the bytes the system holds for the file (flushed from the
// C library's buffer before) are on the disk.
bool FlushFileToDisk(std::FILE* file);

// Renames a staged file over final_path, replacing what is there, and takes
// it off the stop-signal list. The failure names final_path.
FileStatus MoveStagedIntoPlace(const std::string& staged_path, const std::string& final_path);

// Deletes a staged file and takes it off the stop-signal list; false when it
// could not be deleted.
bool RemoveStagedFile(const std::string& staged_path);

// The file a replacing write of requested_path puts its bytes in: the file a
// link leads to (POSIX). A write-protected file is refused.
FileStatus FileToReplace(const std::string& requested_path, std::string& path);

}  // namespace kora
