#include "capture_settings.h"
#include "compile.h"
#include "compile_checks.h"
#include "compile_messages.h"
#include "file_helpers.h"
#include "process.h"

namespace kora {

Compiler::Compiler(ProgramState& state, ProjectFields& fields, ProjectCommands& project,
                   UserInterface& ui, std::string program_folder)
    : state_(state),
      fields_(fields),
      project_(project),
      ui_(ui),
      program_folder_(std::move(program_folder)),
      open_with_shell_(OpenWithShell) {}

CompileOutcome Compiler::CompileProject() {
    // The window stays responsive during a compile, so the button can be
    // pressed again; the folder and the script belong to the running one.
    if (running_ || state_.Settings.IsBusy) {
        ui_.Beep();
        return CompileOutcome::kRefusedBusy;
    }
    if (std::optional<std::string> failed = FirstFailedCheck(fields_)) {
        ui_.ShowMessage(*failed);
        return CompileOutcome::kCheckFailed;
    }
    running_ = true;
    CaptureSettings();
    const std::string source_folder = DirectoryPart(fields_.Text(TextField::SourceFile));
    CompileOutcome outcome;
    if (FileStatus changed = SetCurrentFolder(source_folder); !changed) {
        state_.Settings.IsBusy = false;
        ShowFileFailure(kFolderChangeFailedMessage, source_folder);
        outcome = CompileOutcome::kBuildFailed;
    } else {
        outcome = RunCompile();
    }
    running_ = false;
    return outcome;
}

void Compiler::CaptureSettings() {
    // The project is saved with the creator a data database always gets.
    if (fields_.Check(CheckField::Standalone) == kUnchecked)
        fields_.SetText(TextField::CreatorId, "krTm");
    state_.CurrentProject = fields_.Text(TextField::SourceFile);
    project_.SaveProject(state_.CurrentProject);
    CaptureCompileSettings(fields_, state_.Settings);
    state_.Settings.IsBusy = true;
}

void Compiler::ShowFileFailure(const char* message, const std::string& path) {
    ui_.ShowMessage(std::string(message) + "\r\n" + path);
}

}  // namespace kora
