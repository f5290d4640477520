#include <chrono>
#include <thread>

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
    struct RunningClearer {
        bool& running;
        ~RunningClearer() { running = false; }
    } running_clearer{running_};

    const std::string source_folder = DirectoryPart(fields_.Text(TextField::SourceFile));
    std::string area;
    if (FileStatus made = files_->WorkArea(area); !made) {
        ShowFileFailure(kWorkFolderFailedMessage, made.failure.path);
        return CompileOutcome::kBuildFailed;
    }
    // Held to the end of the compile; the system lets it go when the
    // process ends in any way.
    FileLock folder_lock;
    if (std::optional<CompileOutcome> refused =
            LockSourceFolder(area, source_folder, folder_lock)) {
        return *refused;
    }

    CaptureSettings();
    if (FileStatus changed = files_->SetCurrentFolder(source_folder); !changed) {
        state_.Settings.IsBusy = false;
        ShowFileFailure(kFolderChangeFailedMessage, source_folder);
        return CompileOutcome::kBuildFailed;
    }
    return RunCompile(area);
}

std::optional<CompileOutcome> Compiler::LockSourceFolder(const std::string& area,
                                                         const std::string& folder,
                                                         FileLock& lock) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point give_up =
        Clock::now() + std::chrono::milliseconds(folder_wait_milliseconds_);
    for (;;) {
        FileStatus locked = files_->LockFolder(area, folder, lock);
        if (!locked) {
            ShowFileFailure(kWorkFolderFailedMessage, locked.failure.path);
            return CompileOutcome::kBuildFailed;
        }
        if (lock.Held()) return std::nullopt;
        if (Clock::now() >= give_up || ui_.StopRequested()) break;
        YieldToWindows();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ui_.Beep();
    ShowFileFailure(kFolderInUseMessage, folder);
    return CompileOutcome::kFolderInUse;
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
