#include "tools/pilrc/file_host.h"

#include <algorithm>
#include <iostream>

#include "platform/native_path.h"
#include "platform/shift_jis.h"
#include "tools/common/file_error.h"
#include "tools/pilrc/bmp_reader.h"

namespace kora::pilrc {

FileScriptHost::FileScriptHost(std::string script_path, std::vector<std::string> include_folders,
                               std::string output_folder)
    : script_path_(std::move(script_path)),
      include_folders_(std::move(include_folders)),
      output_folder_(std::move(output_folder)) {}

std::string FileScriptHost::DisplayName(std::string_view name) {
    std::optional<std::string> utf8 = ShiftJisToUtf8(name);
    return utf8 ? *utf8 : std::string(name);
}

namespace {

// A picture as far as the picture needs it, however large the file.
tools::Result<std::string> ReadPicture(const std::string& path) {
    std::string bytes;
    if (const FileStatus read = ReadBmpFile(path, bytes); !read)
        return tools::FileError(read.failure);
    return bytes;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// The files of the path's folder whose names equal its name but for the
// letter case, sorted by name.
std::vector<std::filesystem::path> FilesDifferingInCase(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> matches;
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string name = Utf8Path(path.filename());
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_regular_file(error) &&
            EqualIgnoringAsciiCase(Utf8Path(entry->path().filename()), name))
            matches.push_back(entry->path());
    }
    std::sort(matches.begin(), matches.end());
    return matches;
}

}  // namespace

tools::Result<std::string> FileScriptHost::ReadPictureFile(std::string_view name) {
    const std::optional<std::string> utf8 = ShiftJisToUtf8(name);
    if (!utf8) return tools::Error{"picture file name is not valid Shift-JIS text"};
    const std::filesystem::path path = NativePath(*utf8);
    std::vector<std::filesystem::path> candidates = {path};
    // Relative names are looked up from the current folder, not the script's.
    if (path.is_relative()) {
        for (const std::string& folder : include_folders_) {
            candidates.push_back(NativePath(folder) / path);
        }
    }
    std::error_code error;
    for (const std::filesystem::path& candidate : candidates) {
        if (std::filesystem::exists(candidate, error)) {
            return ReadPicture(Utf8Path(candidate));
        }
    }
    // As on the file system the scenario was written for, a name differing
    // only in letter case finds the file; two such files are an error.
    for (const std::filesystem::path& candidate : candidates) {
        std::vector<std::filesystem::path> matches = FilesDifferingInCase(candidate);
        if (matches.size() == 1) return ReadPicture(Utf8Path(matches.front()));
        if (matches.size() > 1) {
            return tools::Error{"two files differ from " + *utf8 +
                                " only in case: " + Utf8Path(matches[0].filename()) + " and " +
                                Utf8Path(matches[1].filename())};
        }
    }
    if (candidates.size() > 1) {
        return tools::Error{"cannot find " + *utf8 + " in the current folder or the -I folders"};
    }
    return ReadPicture(*utf8);
}

void FileScriptHost::Warn(int line, std::string_view message) {
    std::cerr << script_path_ << ':' << line << ": warning: " << message << '\n';
}

tools::Status FileScriptHost::AddResource(Resource resource, int line) {
    const std::string name = ResourceFileName(resource.type, resource.id);
    StagedFile staged;
    FileStatus done = staged.Create(Utf8Path(NativePath(output_folder_) / NativePath(name)));
    if (done) done = staged.Write(resource.data);
    // Closed at once: a script may stage more files than may be open.
    if (done) done = staged.Close();
    if (!done) return tools::FileError(done.failure, line);
    // A later resource of the same type and ID replaces the earlier one.
    auto [found, inserted] = staged_index_.try_emplace(name, staged_.size());
    if (inserted) {
        staged_.push_back(std::move(staged));
    } else {
        staged_[found->second] = std::move(staged);
    }
    return tools::Status::Ok();
}

tools::Status FileScriptHost::Commit() {
    for (StagedFile& file : staged_) {
        if (FileStatus done = file.Commit(); !done) return tools::FileError(done.failure);
    }
    return tools::Status::Ok();
}

}  // namespace kora::pilrc
