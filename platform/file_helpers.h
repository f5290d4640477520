#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kora {

// The file and path helpers of the build pipeline and the project commands.
// Paths are UTF-8 text. The separator is the platform's own: "/" on POSIX,
// where a backslash is an ordinary character of a file name; the backslash on
// Windows. A folder path made here ends with the separator.

extern const char kPathSeparator;

// The step of a file operation that failed, for messages that name it.
enum class FileStep {
    kOpen,    // the file could not be opened for reading
    kRead,    // reading the opened file failed
    kFolder,  // a folder stands where a file was to be read
    kWrite,   // creating, writing or renaming a new file into place failed
    kOther,   // copying, deleting, renaming, changing the current folder
};

// What went wrong with one file: the file, the system's reason and the step.
struct FileFailure {
    std::string path;
    std::string reason;
    FileStep step = FileStep::kOther;
};

// Success, or the file that failed. Tests as true on success.
struct FileStatus {
    bool ok = true;
    FileFailure failure;
    explicit operator bool() const { return ok; }
    static FileStatus Failed(std::string path, std::string reason,
                             FileStep step = FileStep::kOther) {
        return FileStatus{false, FileFailure{std::move(path), std::move(reason), step}};
    }
};

// True when the path names something whose length can be read: an existing
// file that is not a folder. Every failure, an empty path included, is false.
bool FileExists(const std::string& path);

// The path up to and including its last separator; empty without one.
std::string DirectoryPart(const std::string& path);
// The text after the last separator; the whole path without one.
std::string FileNamePart(const std::string& path);

// True when a wildcard pattern ("*" any run, "?" one character) matches a
// bare file name. Letters match without regard to case, as the Windows
// directory listing does, so "*.bin" also finds what a tool wrote as ".BIN".
bool WildcardMatches(const std::string& pattern, const std::string& name);

// The bare names of the ordinary, visible files that the last part of the
// pattern matches in the folder of the pattern (the current folder when it
// has none), sorted by name so that every run sees the same order.
std::vector<std::string> ListMatchingFiles(const std::string& pattern);

// Creates a file of a new name of its own in the folder (ending in the
// separator), writes an empty line (CR LF), closes and deletes it. False on
// any failure; no file of the folder is touched and none is left behind.
bool CanCreateFileIn(const std::string& folder);

// One file: copy replacing the destination (staged beside it and renamed
// over it), and delete.
FileStatus CopyOneFile(const std::string& from, const std::string& to);
FileStatus DeleteOneFile(const std::string& path);
// Renames, replacing the destination; both must lie on one file system.
FileStatus RenameFile(const std::string& from, const std::string& to);

// Writes the bytes to a new file in the same folder, flushes it to the disk
// and renames it over path: when anything fails the file that was there stays
// whole. A link stays a link (POSIX): the file it leads to is replaced. A
// write-protected file is refused, as an editor refuses it.
FileStatus WriteFileReplacing(const std::string& path, const std::string& bytes);
// WriteFileReplacing for a file this program makes: the new file takes the
// place of path's own entry, so a link standing there is itself replaced and
// the file it leads to is never written. Staged files of path left by a
// build that was killed (".NAME.XXXXXX" beside it) are removed first.
FileStatus WriteFileInPlace(const std::string& path, const std::string& bytes);
// Reads a file from its start, handing the bytes to a BlockReader block by
// block: the bytes not used yet, whether they end the file, and the file's
// size as the system gave it before the reading (a hint). The reader returns
// how many of the bytes it has used; the rest are handed to it again, the
// next block after them. nullopt stops the reading. A folder fails at the
// step kFolder, a file that cannot be opened at kOpen, a failing read at
// kRead (the block it cut short is not handed on).
using BlockReader = std::function<std::optional<size_t>(std::string_view bytes, bool is_last,
                                                        std::optional<size_t> expected_size)>;
FileStatus ReadFileInBlocks(const std::string& path, const BlockReader& take);
// The whole content of a file, failing as ReadFileInBlocks does.
FileStatus ReadWholeFile(const std::string& path, std::string& bytes);
// The file's first `limit` bytes at most (all of a shorter file): a file
// whose sensible size is known costs no more however large it is.
FileStatus ReadFileStart(const std::string& path, size_t limit, std::string& bytes);

// True when both paths name the same existing folder, however spelled
// (letter case, links, "." and ".."). False when either does not exist.
bool SameFolder(const std::string& a, const std::string& b);

FileStatus SetCurrentFolder(const std::string& folder);
std::string CurrentFolder();

// The folder of the running executable, without a trailing separator.
std::string ProgramFolder();

}  // namespace kora
