/*
 * Carries the project commands over three things they share: the window's fields, the program
 * state's current project and font, and the settings store. LoadProject fills the fields from the
 * source's project file, or clears them through NewProject. OpenProject builds on it to pick the
 * source beside the project file and to remember where saves go. CloseSteps saves the project and
 * settings unless a compile runs.
 */
#include "platform/file_helpers.h"
#include "project/project.h"
#include "project/project_file.h"
#include "project/project_messages.h"

namespace kora {

void ProjectCommands::SaveProject(const std::string& path) {
    // With no source file present, no project file is written at all.
    if (!FileExists(path)) return;
    // An opened project that compiles a source of another name is saved to
    // its own file, never to the project file beside that other source.
    const std::string own =
        opened_elsewhere_ && opened_elsewhere_->source == path ? opened_elsewhere_->own : path;
    // The whole file is made before anything is written, and it replaces the
    // old one only once it is complete, so a failed save loses nothing.
    const std::optional<std::string> bytes = EncodeProjectFile(fields_);
    if (!bytes || !WriteFileReplacing(own + kProjectFileSuffix, *bytes)) {
        ui_.ShowMessage(kProjectWriteFailedMessage);
        // After a failed save no project is current, so the next SaveSettings records none.
        state_.CurrentProject.clear();
        return;
    }
    state_.CurrentProject = own;
}

void ProjectCommands::LoadProject(const std::string& Filename) {
    last_load_fault_.reset();
    if (!FileExists(Filename)) return;
    const std::string project_file = Filename + kProjectFileSuffix;
    std::string bytes;
    ProjectFileFault fault;
    const FileStatus read = ReadProjectFile(project_file, bytes);
    // A read failure supplies the reason itself; a decode failure fills the fault through the
    // pointer.
    if (!read) fault.reason = read.failure.reason;
    if (!read || !DecodeProjectFile(bytes, fields_, &fault)) {
        last_load_fault_ = LoadFault{project_file, fault};
        ui_.ShowMessage(kProjectReadFailedMessage);
        // NewProject clears the current project and saves the settings, so a broken project is not
        // reopened at the next start.
        NewProject();
        return;
    }
    state_.CurrentProject = Filename;
}

std::optional<std::string> ProjectCommands::OpenProject(const std::string& Filename) {
    opened_elsewhere_.reset();
    last_source_note_.clear();
    LoadProject(Filename);
    // LoadProject returns nothing, so success shows only as CurrentProject having become Filename.
    if (!FileExists(Filename) || state_.CurrentProject != Filename) return std::nullopt;
    std::optional<std::string> replaced = ChooseProjectSource(fields_, Filename);
    const std::string source = fields_.Text(TextField::SourceFile);
    // Saves of the chosen source are then redirected by SaveProject to Filename's project file.
    if (source != Filename) opened_elsewhere_ = OpenedElsewhere{source, Filename};
    if (replaced) last_source_note_ = SourceChoiceNote(*replaced, source);
    return replaced;
}

bool ProjectCommands::HasUnsavedEdits() const {
    InMemoryProjectFields saved;
    std::string bytes;
    const std::string source = fields_.Text(TextField::SourceFile);
    if (source.empty() || !ReadProjectFile(source + kProjectFileSuffix, bytes) ||
        !DecodeProjectFile(bytes, saved)) {
        // Without a readable project file, the fields are compared against empty texts and
        // unchecked switches, so any typed text counts as an edit.
        saved = InMemoryProjectFields();
        saved.SetCheck(CheckField::Color16, kUnchecked);
        saved.SetCheck(CheckField::Vertical, kUnchecked);
    }
    // Text fields 2 to 10 are compared; field 1 is left out.
    for (int field = 2; field <= 10; ++field) {
        if (fields_.Text(static_cast<TextField>(field)) !=
            saved.Text(static_cast<TextField>(field)))
            return true;
    }
    return fields_.Check(CheckField::Color16) != saved.Check(CheckField::Color16) ||
           fields_.Check(CheckField::Vertical) != saved.Check(CheckField::Vertical);
}

void ProjectCommands::NewProject() {
    state_.CurrentProject.clear();
    // Only these texts and two switches are cleared; the standalone and picture switches keep
    // their state.
    for (int field = 1; field <= 10; ++field) fields_.SetText(static_cast<TextField>(field), "");
    fields_.SetCheck(CheckField::Vertical, kUnchecked);
    fields_.SetCheck(CheckField::Color16, kUnchecked);
    SaveSettings();
}

void ProjectCommands::ReadSettings() {
    state_.CurrentFont =
        store_.Read(kSettingsApplication, kSettingsSection, kCurrentFontKey, kDefaultFont);
    state_.CurrentProject =
        store_.Read(kSettingsApplication, kSettingsSection, kCurrentProjectKey, "");
}

void ProjectCommands::SaveSettings() {
    store_.Write(kSettingsApplication, kSettingsSection, kCurrentFontKey, state_.CurrentFont);
    store_.Write(kSettingsApplication, kSettingsSection, kCurrentProjectKey, state_.CurrentProject);
}

void ProjectCommands::ChangeFont(const std::string& name) {
    state_.CurrentFont = name;
    SaveSettings();
}

void ProjectCommands::RestoreLastProject() {
    // A remembered project whose source is gone is forgotten rather than opened.
    if (!state_.CurrentProject.empty() && FileExists(state_.CurrentProject)) {
        OpenProject(state_.CurrentProject);
    } else {
        state_.CurrentProject.clear();
    }
}

bool ProjectCommands::CloseSteps() {
    if (state_.IsBusy) {
        ui_.Beep();
        return false;
    }
    const std::string source = fields_.Text(TextField::SourceFile);
    if (!source.empty() && FileExists(source)) {
        // SaveProject may replace this with the opened project's own name, and SaveSettings then
        // stores that name.
        state_.CurrentProject = source;
        SaveProject(state_.CurrentProject);
        SaveSettings();
    }
    return true;
}

}  // namespace kora
