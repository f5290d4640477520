#include <filesystem>

#include "platform/file_helpers.h"
#include "platform/native_path.h"
#include "platform/shift_jis.h"
#include "platform/text_suffix.h"
#include "project/project.h"
#include "project/project_messages.h"

namespace kora {
namespace {

std::string FirstOrEmpty(const std::vector<std::string>& paths) {
    return paths.empty() ? std::string() : paths.front();
}

// Drops the first and the last character (not byte) of a UTF-8 text.
std::string WithoutFirstAndLastCharacter(const std::string& text) {
    auto characters = Utf8ToUnicode(text);
    if (!characters) return text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
    if (characters->size() < 2) return std::string();
    return UnicodeToUtf8(std::u32string_view(*characters).substr(1, characters->size() - 2));
}

// A path relative to the current folder as a full path. The current folder
// is the source folder once a compile has run, so a relative project path
// would name another file later, and the compile's check asks for a full
// source path anyway.
std::string FullPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(NativePath(path), error);
    return error ? path : Utf8Path(full.lexically_normal());
}

bool SameExistingFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(NativePath(a), NativePath(b), error) && !error;
}

}  // namespace

std::string ProjectSourcePath(const std::string& project_or_source) {
    std::string source = project_or_source;
    if (IsProjectFilePath(source)) source.resize(source.size() - 4);
    return FullPath(source);
}

bool IsProjectFilePath(const std::string& path) {
    return path.size() > 4 && EndsWith(path, kProjectFileSuffix);
}

std::optional<std::string> ChooseProjectSource(ProjectFields& fields, const std::string& beside) {
    const std::string named = fields.Text(TextField::SourceFile);
    if (named == beside) return std::nullopt;
    std::string chosen;
    if (!FileExists(named)) {
        chosen = beside;
    } else if (!SameFolder(DirectoryPart(named), DirectoryPart(beside)) &&
               !SameExistingFile(named, beside)) {
        // A copied or moved folder: the copy's own source, of the recorded
        // name, is the one its project means, never the original's.
        const std::string copy = DirectoryPart(beside) + FileNamePart(named);
        if (!FileExists(copy)) return std::nullopt;
        chosen = copy;
    } else {
        return std::nullopt;
    }
    fields.SetText(TextField::SourceFile, chosen);
    // An output recorded as a full path in the old source's folder follows
    // the source: the PRC goes beside the source that is built.
    const std::string output = fields.Text(TextField::OutputFile);
    if (!named.empty() && NativePath(output).is_absolute() &&
        DirectoryPart(output) == DirectoryPart(named)) {
        fields.SetText(TextField::OutputFile, FileNamePart(output));
    }
    return named;
}

std::string SourceChoiceNote(const std::string& replaced, const std::string& chosen) {
    if (replaced.empty())
        return "the project names no source; using " + chosen + " beside the project file";
    if (!FileExists(replaced)) {
        return "the project names " + replaced + ", which does not exist; using " + chosen +
               " beside the project file";
    }
    return "the project names " + replaced + " in another folder; using " + chosen +
           " beside the project file";
}

std::optional<std::string> SourcePathFromDrop(const std::vector<std::string>& paths) {
    if (paths.empty()) return std::nullopt;
    return paths.front();
}

void ProjectCommands::DropOnWindow(const std::vector<std::string>& paths) {
    const std::string path = FirstOrEmpty(paths);
    if (IsProjectFilePath(path)) {
        OpenProject(path.substr(0, path.size() - 4));
    } else {
        ui_.ShowMessage(kNotProjectFileMessage);
    }
}

void ProjectCommands::DropOnSourceField(const std::vector<std::string>& paths) {
    if (std::optional<std::string> path = SourcePathFromDrop(paths)) {
        fields_.SetText(TextField::SourceFile, *path);
    }
}

void ProjectCommands::DropOnImageField(TextField field, const std::vector<std::string>& paths) {
    const std::string path = FirstOrEmpty(paths);
    if (DirectoryPart(path) == DirectoryPart(fields_.Text(TextField::SourceFile))) {
        fields_.SetText(field, FileNamePart(path));
    } else {
        ui_.ShowMessage(kNotInSourceFolderMessage);
    }
}

void ProjectCommands::StartUpArgument(const std::string& argument_text) {
    if (argument_text.empty()) return;
    std::string path = argument_text;
    if (path.find('"') != std::string::npos) path = WithoutFirstAndLastCharacter(path);
    if (IsProjectFilePath(path)) {
        OpenProject(ProjectSourcePath(path));
    } else {
        ui_.ShowMessage(kNotProjectFileMessage);
    }
}

}  // namespace kora
