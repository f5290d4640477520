#include "compile.h"
#include "compile_messages.h"
#include "file_helpers.h"
#include "kept_files.h"
#include "process.h"
#include "shift_jis.h"
#include "tool_commands.h"
#include "tool_files.h"
#include "tool_output.h"

namespace kora {
namespace {

constexpr const char* kScriptSuffix = ".RCP";

// Every file of the user's that this compile may replace or delete.
std::vector<std::string> FilesAtRisk(const std::string& source, const std::string& source_folder,
                                     bool in_program_folder) {
    const std::string source_name = FileNamePart(source);
    std::vector<std::string> names = {source_name + kScriptSuffix, source_name + ".overwrite.rcp"};
    if (in_program_folder) return names;
    names.insert(names.end(), ToolFileNames().begin(), ToolFileNames().end());
    names.push_back(source_name + "overwrite.rcp");
    for (const char* pattern : {"*.grc", "*.bin"}) {
        for (std::string& name : ListMatchingFiles(source_folder + pattern)) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

}  // namespace

CompileOutcome Compiler::RunCompile() {
    CompileSettings& settings = state_.Settings;
    tool_command_lines_.clear();
    // The source path is taken once: the script is written, handed to pilrc
    // and deleted under one name even if the field changes during the run.
    const std::string source = fields_.Text(TextField::SourceFile);
    const std::string source_folder = DirectoryPart(source);
    const bool in_program_folder = SameFolder(source_folder, program_folder_);

    KeptFiles kept;
    if (FileStatus set_aside =
            kept.Keep(source_folder, FilesAtRisk(source, source_folder, in_program_folder));
        !set_aside) {
        settings.IsBusy = false;
        ShowFileFailure(kSetAsideFailedMessage, set_aside.failure.path);
        return CompileOutcome::kBuildFailed;
    }

    ui_.ShowTranslationWindow(source);
    translator_.TranslateScenario(source, settings);
    // The translation clears IsBusy at its end; the compile holds the folder
    // until its clean-up is done.
    settings.IsBusy = true;

    ToolStage stage = ToolStage::kFailed;
    if (translator_.ErrorRisen == 0) stage = RunTools(source, source_folder, in_program_folder);
    // The failed tool's own words, already in the log, say why the build
    // failed; the fixed build-failure message that follows cannot.
    if (stage == ToolStage::kToolFailed) ui_.ShowTranslationWindow(source);

    CleanUp(source, source_folder, in_program_folder);
    if (FileStatus restored = kept.Restore(); !restored) {
        ui_.ShowMessage(std::string(kRestoreFailedMessage) + "\r\n" + restored.failure.path +
                        "\r\n" + kept.HoldingFolder());
    }
    settings.IsBusy = false;
    return Report(stage, source_folder);
}

Compiler::ToolStage Compiler::RunTools(const std::string& source, const std::string& source_folder,
                                       bool in_program_folder) {
    CompileSettings& settings = state_.Settings;
    const std::string program_folder = program_folder_ + kPathSeparator;
    for (const std::string& tool : ToolFileNames()) {
        if (!FileExists(program_folder + tool)) {
            ShowFileFailure(kToolMissingMessage, program_folder + tool);
            return ToolStage::kFailed;
        }
    }
    if (!in_program_folder) {
        for (const std::string& tool : ToolFileNames()) {
            if (FileStatus copied = CopyOneFile(program_folder + tool, source_folder + tool);
                !copied) {
                ShowFileFailure(kCopyFailedMessage, copied.failure.path);
                return ToolStage::kFailed;
            }
        }
        const std::string resources =
            program_folder + settings.FontFolder + kPathSeparator + "*.grc";
        if (FileStatus copied =
                CopyMatchingFiles(resources, source_folder, [this] { YieldToWindows(); });
            !copied) {
            ShowFileFailure(kCopyFailedMessage, copied.failure.path);
            return ToolStage::kFailed;
        }
    }

    // The player's resource files now in the source folder are what
    // build-prc will get: without them a standalone application would hold
    // no code and only look finished.
    if (ListMatchingFiles(source_folder + "*.grc").empty()) {
        const std::string resource_folder =
            in_program_folder ? program_folder_ : program_folder + settings.FontFolder;
        if (!settings.IsDataDatabase) {
            ui_.TranslationLog().AppendLogLine(kNoPlayerResourcesLine + resource_folder);
            return ToolStage::kToolFailed;
        }
        ui_.TranslationLog().AppendLogLine(kDataWithoutPlayerResourcesLine + resource_folder);
    }

    const std::string output = source_folder + fields_.Text(TextField::OutputFile);
    if (FileExists(output)) {
        if (!ui_.AskYesNo(kOverwriteQuestion)) {
            translator_.ErrorRisen = kCancelledByUser;
            settings.IsBusy = false;
            return ToolStage::kDeclined;
        }
        if (FileStatus deleted = DeleteOneFile(output); !deleted) {
            ShowFileFailure(kOutputDeleteFailedMessage, output);
            return ToolStage::kFailed;
        }
    }

    ToolStage failure = ToolStage::kFailed;
    const ToolCommand pilrc = PilrcCommand(FileNamePart(source) + kScriptSuffix);
    if (!RunTool(source_folder, pilrc.arguments, pilrc.text, failure)) return failure;

    // Read at this step: the fields may have changed while pilrc ran.
    BuildPrcInputs inputs;
    inputs.kind = settings.IsDataDatabase ? DatabaseKind::kData : DatabaseKind::kStandalone;
    inputs.output_file = fields_.Text(TextField::OutputFile);
    inputs.palm_name = fields_.Text(TextField::PalmName);
    std::optional<std::string> palm_name_bytes = Utf8ToShiftJis(inputs.palm_name);
    // The translation refused a name Shift-JIS cannot hold; a name changed
    // since then is passed as typed rather than with characters lost.
    inputs.palm_name_bytes = palm_name_bytes ? *palm_name_bytes : inputs.palm_name;
    inputs.creator_id = fields_.Text(TextField::CreatorId);
    inputs.grc_files = ListMatchingFiles(source_folder + "*.grc");
    inputs.bin_files = ListMatchingFiles(source_folder + "*.bin");
    const ToolCommand build_prc = BuildPrcCommand(inputs);
    if (!RunTool(source_folder, build_prc.arguments, build_prc.text, failure)) return failure;
    return ToolStage::kBuilt;
}

bool Compiler::RunTool(const std::string& folder, const std::vector<std::string>& arguments,
                       const std::string& text, ToolStage& failure) {
    if (ui_.StopRequested()) {
        failure = ToolStage::kStopped;
        return false;
    }
    tool_command_lines_.push_back(text);
    const std::string program = folder + arguments.front();
    const RunStatus status = RunAndWait(program, arguments, [this] {
        ui_.Yield();
        return !ui_.StopRequested();
    });
    // Every tool's output goes to the log, a successful one's warnings too:
    // they may explain a later tool's failure, and the command line shows
    // the log's tool lines as its only way to pass them on.
    for (const std::string& line : ToolOutputLines(status.output)) {
        ui_.TranslationLog().AppendLogLine(line);
    }
    switch (status.result) {
        case RunResult::kFinished:
            // A failed pilrc leaves no resources, and build-prc would then
            // pack the player's files alone into a PRC that looks finished.
            if (status.exit_code == 0) return true;
            failure = ToolStage::kToolFailed;
            return false;
        case RunResult::kCouldNotStart:
            ShowFileFailure(kToolStartFailedMessage, program);
            failure = ToolStage::kFailed;
            return false;
        case RunResult::kStopped:
            failure = ToolStage::kStopped;
            return false;
    }
    return false;
}

void Compiler::CleanUp(const std::string& source, const std::string& source_folder,
                       bool in_program_folder) {
    // Each step ignores its own failure and the next one runs regardless.
    DeleteOneFile(source + kScriptSuffix);
    DeleteOneFile(source + ".overwrite.rcp");
    if (in_program_folder) return;
    for (const std::string& tool : ToolFileNames()) DeleteOneFile(source_folder + tool);
    DeleteOneFile(source + "overwrite.rcp");
    DeleteMatchingFiles(source_folder + "*.grc", [this] { YieldToWindows(); });
    DeleteMatchingFiles(source_folder + "*.bin", [this] { YieldToWindows(); });
}

CompileOutcome Compiler::Report(ToolStage stage, const std::string& source_folder) {
    if (translator_.ErrorRisen == kCancelledByUser) {
        ui_.ShowMessage(kCancelledMessage);
        return CompileOutcome::kCancelled;
    }
    if (translator_.ErrorRisen != 0) {
        ui_.ShowMessage(kTranslationFailedMessage);
        return CompileOutcome::kTranslationFailed;
    }
    // A failure around the tools has shown its own message naming the file.
    if (stage == ToolStage::kFailed) return CompileOutcome::kBuildFailed;
    if (stage == ToolStage::kStopped) return CompileOutcome::kInterrupted;
    const std::string output = source_folder + fields_.Text(TextField::OutputFile);
    if (stage == ToolStage::kToolFailed || !FileExists(output)) {
        ui_.ShowMessage(kBuildFailedMessage);
        return CompileOutcome::kBuildFailed;
    }
    ui_.ShowMessage(kCompletedMessage);
    if (ui_.AskYesNo(kInstallQuestion) && !open_with_shell_(output)) {
        ui_.TranslationLog().AppendLogLine(kShellRefusedLine + output);
        ui_.ShowTranslationWindow(fields_.Text(TextField::SourceFile));
        ui_.ShowMessage(kShellFailedMessage);
    }
    return CompileOutcome::kBuilt;
}

}  // namespace kora
