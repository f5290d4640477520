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

std::optional<CompileRequest> CompileCommand::Begin(CompileOutcome& refused) {
    // The window stays responsive during a compile, so the button can be
    // pressed again; the folder and the script belong to the running one.
    if (state_.IsBusy) {
        ui_.Beep();
        refused = CompileOutcome::kRefusedBusy;
        return std::nullopt;
    }
    if (std::optional<std::string> failed = FirstFailedCheck(fields_)) {
        ui_.ShowMessage(*failed);
        refused = CompileOutcome::kCheckFailed;
        return std::nullopt;
    }
    state_.IsBusy = true;
    CompileRequest request = CaptureCompileRequest(state_, fields_, program_folder_);
    request.open_with_shell = open_with_shell_;
    return request;
}

CompileResult CompileCommand::Run(const CompileRequest& request, CompileObserver& observer,
                                  StopToken stop) const {
    return Compiler(*files_).Run(request, observer, std::move(stop));
}

CompileOutcome CompileCommand::Finish(const CompileRequest& request, CompileResult result) {
    last_ = std::move(result);
    // A project saved by the compile is the current one from then on.
    if (last_.project_saved)
        state_.CurrentProject = *last_.project_saved ? request.source : std::string();
    state_.IsBusy = false;
    return last_.outcome;
}

CompileOutcome CompileCommand::CompileProject() {
    CompileOutcome refused = CompileOutcome::kRefusedBusy;
    std::optional<CompileRequest> request = Begin(refused);
    if (!request) return refused;
    struct BusyClearer {
        bool& busy;
        ~BusyClearer() { busy = false; }
    } busy_clearer{state_.IsBusy};
    UserInterfaceObserver observer(ui_);
    return Finish(*request,
                  Run(*request, observer, StopToken([this] { return ui_.StopRequested(); })));
}

}  // namespace kora
