/*
 * Provides file operations on UTF-8 path strings: path splitting, case-folding wildcard matching,
 * folder listing, copying, deleting, renaming, block reading and staged writing. All reads go
 * through ReadFileInBlocks, which hands a buffer to a callback that returns how many bytes it
 * used. ReadWholeFile and ReadFileStart are two such callbacks. Each write creates a staged file,
 * then writes, flushes and commits it, stopping at the first failing step and returning that
 * step's status.
 */
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/file_helpers.h"
#include "platform/native_file.h"
#include "platform/native_path.h"
#include "platform/shift_jis.h"
#include "platform/staged_file.h"

namespace kora {
namespace fs = std::filesystem;

namespace {

char32_t FoldAsciiCase(char32_t c) {
    return (c >= U'a' && c <= U'z') ? c - U'a' + U'A' : c;
}

bool MatchFrom(std::u32string_view pattern, std::u32string_view name) {
    // Iterative star matching: remember the last star and retry from there.
    size_t p = 0, n = 0, star = std::u32string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == U'?' || FoldAsciiCase(pattern[p]) == FoldAsciiCase(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            // The position of the star and of the name where it begins matching are recorded. At
            // first the star matches nothing.
            star = p++;
            resume = n;
        } else if (star != std::u32string_view::npos) {
            // On a mismatch after a star, the star swallows one more name character and matching
            // resumes just after it. For example, with "*.txt" against "a.txt", '.' first fails
            // against 'a'. The star then takes 'a', and ".txt" matches.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') ++p;
    return p == pattern.size();
}

std::string Reason(const std::error_code& error) {
    return error.message();
}

}  // namespace

std::string DirectoryPart(const std::string& path) {
    const size_t last = path.rfind(kPathSeparator);
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string FileNamePart(const std::string& path) {
    const size_t last = path.rfind(kPathSeparator);
    return last == std::string::npos ? path : path.substr(last + 1);
}

bool FileExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code error;
    const fs::file_status status = fs::status(NativePath(path), error);
    // A failed query, a missing path and a directory all count as absent. Anything else that
    // exists counts.
    return !error && fs::exists(status) && !fs::is_directory(status);
}

bool WildcardMatches(const std::string& pattern, const std::string& name) {
    // Names that are not UTF-8 are compared byte for byte, without folding.
    auto wide_pattern = Utf8ToUnicode(pattern);
    auto wide_name = Utf8ToUnicode(name);
    if (!wide_pattern || !wide_name) {
        std::u32string bytes_pattern(pattern.begin(), pattern.end());
        std::u32string bytes_name(name.begin(), name.end());
        return MatchFrom(bytes_pattern, bytes_name);
    }
    return MatchFrom(*wide_pattern, *wide_name);
}

std::vector<std::string> ListMatchingFiles(const std::string& pattern) {
    std::vector<std::string> names;
    const std::string folder = DirectoryPart(pattern);
    const std::string name_pattern = FileNamePart(pattern);
    std::error_code error;
    // A pattern without a folder lists the current folder. A folder that cannot be listed gives no
    // names.
    fs::directory_iterator listing(folder.empty() ? fs::path(".") : NativePath(folder), error);
    if (error) return names;
    for (const fs::directory_entry& entry : listing) {
        std::error_code type_error;
        if (!entry.is_regular_file(type_error) || IsHiddenFile(entry)) continue;
        std::string name = Utf8Path(entry.path().filename());
        if (WildcardMatches(name_pattern, name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

FileStatus CopyOneFile(const std::string& from, const std::string& to) {
    std::error_code same_error;
    // Copying a file onto itself succeeds without touching it. An error from the comparison counts
    // as the two being different.
    if (fs::equivalent(NativePath(from), NativePath(to), same_error)) return {};
    std::FILE* source = OpenForReading(from);
    if (source == nullptr) return FileStatus::Failed(from, std::strerror(errno), FileStep::kOpen);
    // Staged and renamed over the destination, so that a failed copy leaves
    // the file that was there.
    StagedFile copy;
    FileStatus done = copy.Create(to);
    std::string block(1 << 16, '\0');
    while (done) {
        const size_t got = std::fread(block.data(), 1, block.size(), source);
        // Only a read returning zero ends the loop. The ferror check after it tells a failed read
        // from the end of the file.
        if (got == 0) break;
        done = copy.Write(std::string_view(block.data(), got));
    }
    if (done && std::ferror(source)) {
        done = FileStatus::Failed(from, std::strerror(errno), FileStep::kRead);
    }
    std::fclose(source);
    if (done) done = copy.Commit();
    return done;
}

FileStatus DeleteOneFile(const std::string& path) {
    std::error_code error;
    if (!fs::remove(NativePath(path), error)) {
        // remove returns false without an error when nothing was there, and that case is reported
        // as a missing file.
        return FileStatus::Failed(path, error ? Reason(error) : std::strerror(ENOENT));
    }
    return {};
}

FileStatus RenameFile(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::rename(NativePath(from), NativePath(to), error);
    if (error) return FileStatus::Failed(from, Reason(error));
    return {};
}

FileStatus ReadFileInBlocks(const std::string& path, const BlockReader& take) {
    // A folder is named as such on every system (Windows alone would say
    // access is denied).
    std::error_code folder_error;
    if (fs::is_directory(NativePath(path), folder_error)) {
        return FileStatus::Failed(path, std::strerror(EISDIR), FileStep::kFolder);
    }
    std::FILE* file = OpenForReading(path);
    if (file == nullptr) return FileStatus::Failed(path, std::strerror(errno), FileStep::kOpen);
    std::error_code size_error;
    const std::uintmax_t size = fs::file_size(NativePath(path), size_error);
    // The size is only a hint to the callback. It is nullopt when the size could not be read.
    const std::optional<size_t> expected =
        size_error ? std::nullopt : std::optional<size_t>(static_cast<size_t>(size));
    // Block by block, not a character at a time: a scenario source can be
    // tens of megabytes, and reading it held the window for tens of
    // milliseconds before the translation's first yield.
    constexpr size_t kBlockSize = 1 << 20;
    std::string buffer;
    size_t kept = 0;  // bytes the reader has not used, at the buffer's start
    int read_error = 0;
    while (true) {
        buffer.resize(kept + kBlockSize);
        // Each pass reads after the bytes the callback left unused, so the callback sees those
        // bytes again together with new data.
        const size_t got = std::fread(buffer.data() + kept, 1, kBlockSize, file);
        // A block cut short by a failing read is not handed on.
        if (std::ferror(file)) {
            read_error = errno;
            break;
        }
        // A short read means end of file here, because errors were handled above. A file that is
        // an exact multiple of the block size ends with an extra pass that reads nothing.
        const bool is_last = got < kBlockSize;
        const std::optional<size_t> used =
            take(std::string_view(buffer.data(), kept + got), is_last, expected);
        // A callback returning nullopt stops reading without an error. For example, with kept 0,
        // got 1048576 and used 1000000, the last 48576 bytes move to the buffer's start.
        if (!used || is_last) break;
        kept = kept + got - *used;
        buffer.erase(0, *used);
    }
    std::fclose(file);
    if (read_error != 0) {
        return FileStatus::Failed(path, std::strerror(read_error), FileStep::kRead);
    }
    return {};
}

FileStatus ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    auto append = [&bytes](std::string_view block, bool, std::optional<size_t> expected_size) {
        // The first block reserves the whole expected size once, so a file of the reported size
        // needs no further reallocation.
        if (bytes.empty() && expected_size) bytes.reserve(*expected_size);
        bytes.append(block);
        return std::optional<size_t>(block.size());
    };
    return ReadFileInBlocks(path, append);
}

FileStatus ReadFileStart(const std::string& path, size_t limit, std::string& bytes) {
    bytes.clear();
    auto append = [&](std::string_view block, bool is_last,
                      std::optional<size_t>) -> std::optional<size_t> {
        // The append is capped at the limit. For example, with a limit of 10 and 6 bytes held, at
        // most 4 bytes of the block are taken.
        bytes.append(block.substr(0, std::min(block.size(), limit - bytes.size())));
        if (is_last || bytes.size() >= limit) return std::nullopt;
        return block.size();
    };
    return ReadFileInBlocks(path, append);
}

FileStatus WriteFileReplacing(const std::string& requested_path, const std::string& bytes) {
    std::string path;
    // FileToReplace resolves the requested path into the one actually written. A failure still
    // names the requested path.
    if (FileStatus found = FileToReplace(requested_path, path); !found) return found;
    StagedFile staged;
    FileStatus done = staged.Create(path);
    if (done) done = staged.Write(bytes);
    if (done) done = staged.FlushToDisk();
    if (done) done = staged.Commit();
    if (!done) done.failure.path = requested_path;
    return done;
}

namespace {

// A staged file of path: "." + its name + "." + a suffix of up to six
// letters and digits.
bool IsStagedFileOf(const std::string& name, const std::string& final_name) {
    // For "a.txt", the name ".a.txt.x1Y2z3" matches. The names ".a.txt." (no suffix) and
    // ".a.txt.toolong7" (too long a suffix) do not.
    const std::string prefix = "." + final_name + ".";
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 6 ||
        name.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(
        name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
}

void RemoveLeftStagedFiles(const std::string& path) {
    const std::string folder = DirectoryPart(path);
    const std::string final_name = FileNamePart(path);
    std::error_code error;
    fs::directory_iterator entries(NativeFolderPath(folder.empty() ? "." : folder), error);
    if (error) return;
    std::vector<fs::path> left;
    for (const fs::directory_entry& entry : entries) {
        std::error_code status_error;
        // Symbolic links are skipped even when named like a staged file.
        if (!entry.is_regular_file(status_error) || entry.is_symlink(status_error)) continue;
        if (IsStagedFileOf(Utf8Path(entry.path().filename()), final_name))
            left.push_back(entry.path());
    }
    // Paths are collected before any is removed, so the folder is not changed while it is being
    // listed. Failures to remove are ignored.
    for (const fs::path& file : left) fs::remove(file, error);
}

}  // namespace

FileStatus WriteFileInPlace(const std::string& path, const std::string& bytes) {
    std::string followed;
    if (FileStatus found = FileToReplace(path, followed); !found) return found;
    // Staged files of this path that were left over are removed before a new one is made.
    RemoveLeftStagedFiles(path);
    StagedFile staged;
    FileStatus done = staged.Create(path);
    if (done) done = staged.Write(bytes);
    if (done) done = staged.FlushToDisk();
    if (done) done = staged.Commit();
    if (!done) done.failure.path = path;
    return done;
}

bool CanCreateFileIn(const std::string& folder) {
    std::string probe;
    // The folder passes only if the probe file can be created, written, closed and removed.
    std::FILE* file = CreateStagedFile(folder + "kora-probe", probe);
    if (file == nullptr) return false;
    bool ok = std::fputs("\r\n", file) >= 0;
    if (std::fclose(file) != 0) ok = false;
    return RemoveStagedFile(probe) && ok;
}

bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code error;
    const bool same = fs::equivalent(NativeFolderPath(a), NativeFolderPath(b), error);
    return same && !error;
}

FileStatus SetCurrentFolder(const std::string& folder) {
    std::error_code error;
    fs::current_path(NativePath(folder), error);
    if (error) return FileStatus::Failed(folder, Reason(error));
    return {};
}

std::string CurrentFolder() {
    std::error_code error;
    // An empty string is returned when the current folder cannot be read.
    return Utf8Path(fs::current_path(error));
}

}  // namespace kora
