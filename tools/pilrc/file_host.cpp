#include "file_host.h"

#include <iostream>

#include "shift_jis.h"

namespace kora::pilrc {

FileScriptHost::FileScriptHost(std::string script_path, std::vector<std::string> include_folders,
                               std::filesystem::path output_folder)
    : script_path_(std::move(script_path)),
      include_folders_(std::move(include_folders)),
      output_folder_(std::move(output_folder)) {}

std::string FileScriptHost::DisplayName(std::string_view name) {
    std::optional<std::string> utf8 = ShiftJisToUtf8(name);
    return utf8 ? *utf8 : std::string(name);
}

tools::Result<std::string> FileScriptHost::ReadPictureFile(std::string_view name) {
    const std::optional<std::string> utf8 = ShiftJisToUtf8(name);
    if (!utf8) return tools::Error{"picture file name is not valid Shift-JIS text"};
    const std::filesystem::path path(*utf8);
    std::vector<std::filesystem::path> candidates = {path};
    // Relative names are looked up from the current folder, not the script's.
    if (path.is_relative()) {
        for (const std::string& folder : include_folders_) {
            candidates.push_back(std::filesystem::path(folder) / path);
        }
    }
    std::error_code error;
    for (const std::filesystem::path& candidate : candidates) {
        if (std::filesystem::exists(candidate, error)) return tools::ReadWholeFile(candidate);
    }
    if (candidates.size() > 1) {
        return tools::Error{"cannot find " + *utf8 + " in the current folder or the -I folders"};
    }
    return tools::ReadWholeFile(path);
}

void FileScriptHost::Warn(int line, std::string_view message) {
    std::cerr << script_path_ << ':' << line << ": warning: " << message << '\n';
}

tools::Status FileScriptHost::AddResource(Resource resource, int line) {
    const std::string name = ResourceFileName(resource.type, resource.id);
    auto staged = tools::StagedFile::Create(output_folder_ / name);
    if (!staged.IsOk()) return tools::Error{staged.GetError().message, line};
    if (tools::Status written = staged.Value().Write(resource.data); !written.IsOk()) {
        return tools::Error{written.GetError().message, line};
    }
    if (tools::Status closed = staged.Value().Close(); !closed.IsOk()) {
        return tools::Error{closed.GetError().message, line};
    }
    // A later resource of the same type and ID replaces the earlier one.
    auto [found, inserted] = staged_index_.try_emplace(name, staged_.size());
    if (inserted) {
        staged_.push_back(std::move(staged.Value()));
    } else {
        staged_[found->second] = std::move(staged.Value());
    }
    return tools::Status::Ok();
}

tools::Status FileScriptHost::Commit() {
    for (tools::StagedFile& file : staged_) {
        if (tools::Status done = file.Commit(); !done.IsOk()) return done;
    }
    return tools::Status::Ok();
}

}  // namespace kora::pilrc
