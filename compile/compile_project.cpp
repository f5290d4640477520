#include "compile/compile_command.h"
#include "platform/process.h"
#include "project/capture_settings.h"
#include "project/compile_checks.h"
#include "project/project_file.h"

namespace kora {

CompileRequest CaptureCompileRequest(ProgramState& state, ProjectFields& fields,
                                     const std::string& program_folder) {
    // The project is saved with the creator a data database always gets.
    if (fields.Check(CheckField::Standalone) == kUnchecked)
        fields.SetText(TextField::CreatorId, "krTm");
    CaptureCompileSettings(fields, state.Settings);

    CompileRequest request;
    request.source = fields.Text(TextField::SourceFile);
    request.output_field = fields.Text(TextField::OutputFile);
    request.output = OutputPath(fields);
    request.palm_name = fields.Text(TextField::PalmName);
    request.creator_id = fields.Text(TextField::CreatorId);
    request.settings = state.Settings;
    // An empty text is a project the fields cannot be written as.
    request.project_bytes = EncodeProjectFile(fields).value_or(std::string());
    request.program_folder = program_folder;
    return request;
}

CompileCommand::CompileCommand(ProgramState& state, ProjectFields& fields, UserInterface& ui,
                               std::string program_folder)
    : state_(state),
      fields_(fields),
      ui_(ui),
      program_folder_(std::move(program_folder)),
      open_with_shell_(OpenWithShell) {}

CompileOutcome CompileCommand::CompileProject() {
    // The window stays responsive during a compile, so the button can be
    // pressed again; the folder and the script belong to the running one.
    if (state_.IsBusy) {
        ui_.Beep();
        return CompileOutcome::kRefusedBusy;
    }
    if (std::optional<std::string> failed = FirstFailedCheck(fields_)) {
        ui_.ShowMessage(*failed);
        return CompileOutcome::kCheckFailed;
    }
    state_.IsBusy = true;
    struct BusyClearer {
        bool& busy;
        ~BusyClearer() { busy = false; }
    } busy_clearer{state_.IsBusy};

    CompileRequest request = CaptureCompileRequest(state_, fields_, program_folder_);
    request.open_with_shell = open_with_shell_;
    UserInterfaceObserver observer(ui_);
    last_ =
        Compiler(*files_).Run(request, observer, StopToken([this] { return ui_.StopRequested(); }));
    // A project saved by the compile is the current one from then on.
    if (last_.project_saved)
        state_.CurrentProject = *last_.project_saved ? request.source : std::string();
    return last_.outcome;
}

}  // namespace kora
