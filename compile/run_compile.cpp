#include "compile.h"
#include "compile_checks.h"
#include "compile_messages.h"
#include "file_helpers.h"
#include "finding_line.h"
#include "finding_registry.h"
#include "own_build.h"
#include "picture_pass.h"
#include "process.h"
#include "program_layout.h"
#include "project_messages.h"
#include "shift_jis.h"
#include "tool_commands.h"
#include "tool_files.h"
#include "tool_output.h"
#include "tool_warnings.h"
#include "translation_finding.h"

namespace kora {
namespace {

constexpr const char* kScriptSuffix = ".RCP";

// The folder for a tool's -I option: without its closing separator, which
// would escape the closing quote of a Windows command line.
std::string FolderArgument(const std::string& folder) {
    if (folder.size() > 1 && folder.back() == kPathSeparator) {
        return folder.substr(0, folder.size() - 1);
    }
    return folder;
}

}  // namespace

// Everything the compile makes is made in its own work folder: the script,
// the copies of the resource sets and the user's own resources, pilrc's
// resources and the PRC file. The source folder is only read, until the
// finished PRC is put in place of the output by one rename within its
// folder. The work folder goes at the end, whichever way the compile ends.
CompileOutcome Compiler::RunCompile(const std::string& area) {
    CompileSettings& settings = state_.Settings;
    tool_command_lines_.clear();
    // The source path is taken once: the script is written and handed to
    // pilrc under one name even if the field changes during the run.
    const std::string source = fields_.Text(TextField::SourceFile);
    source_ = source;
    output_field_ = fields_.Text(TextField::OutputFile);
    output_ = OutputPath(fields_);

    WorkFolder work;
    if (FileStatus made = files_->MakeWorkFolder(area, work); !made) {
        settings.IsBusy = false;
        ShowFileFailure(kWorkFolderFailedMessage, made.failure.path);
        return CompileOutcome::kBuildFailed;
    }

    ui_.ShowTranslationWindow(source);
    const std::string script_name = FileNamePart(source) + kScriptSuffix;
    translator_.TranslateScenario(source, work.Path() + script_name, settings);
    // The translation clears IsBusy at its end; the compile holds the folder
    // until its clean-up is done.
    settings.IsBusy = true;

    ToolStage stage = ToolStage::kFailed;
    if (translator_.ErrorRisen == 0 && translator_.SceneCount == 0) {
        // Without a label nothing is written: a PRC without a scene would
        // look finished and show nothing.
        ui_.TranslationLog().AppendLogLine(
            FindingLine({source, MakeFinding(FindingId::kNoScene, {})}));
        stage = ToolStage::kNoScenes;
    } else if (translator_.ErrorRisen == 0) {
        // A picture the resource compiler would refuse fails the build before
        // any tool runs, and the log names it at its scenario line.
        const std::vector<std::string> refused =
            PictureErrorLines(translator_.Model, settings, source, source + kProjectFileSuffix,
                              [this] { YieldToWindows(); });
        for (const std::string& line : refused) ui_.TranslationLog().AppendLogLine(line);
        stage = refused.empty() ? RunTools(source, work.Path()) : ToolStage::kToolFailed;
    }
    // The failed tool's own words, already in the log, say why the build
    // failed; the fixed build-failure message that follows cannot.
    if (stage == ToolStage::kToolFailed || stage == ToolStage::kNoScenes)
        ui_.ShowTranslationWindow(source);

    files_->RemoveWorkFolder(work);
    settings.IsBusy = false;
    return Report(stage);
}

Compiler::ToolStage Compiler::RunTools(const std::string& source, const std::string& work_folder) {
    CompileSettings& settings = state_.Settings;
    const std::string source_folder = DirectoryPart(source);
    const ProgramLayout layout =
        FindProgramLayout(program_folder_, UserDataFolder(),
                          [this](const std::string& path) { return files_->Exists(path); });
    tool_folder_ = layout.tool_folder;
    const std::string tool_folder = tool_folder_ + kPathSeparator;
    for (const std::string& tool : ToolFileNames()) {
        if (!files_->Exists(tool_folder + tool)) {
            ShowFileFailure(kToolMissingMessage, tool_folder + tool);
            return ToolStage::kFailed;
        }
    }
    // The user's own resources, then the player's resource set, which
    // replaces a user's file of the same name as it always did. The set is
    // taken whole from the first folder that holds one.
    std::vector<std::string> patterns = {source_folder + "*.grc", source_folder + "*.bin"};
    for (const std::string& folder : layout.resource_set_folders) {
        const std::string pattern =
            folder + kPathSeparator + settings.FontFolder + kPathSeparator + "*.grc";
        if (files_->List(pattern).empty()) continue;
        patterns.push_back(pattern);
        break;
    }
    for (const std::string& pattern : patterns) {
        const std::string folder = DirectoryPart(pattern);
        for (const std::string& name : files_->List(pattern)) {
            if (FileStatus copied = files_->Copy(folder + name, work_folder + name); !copied) {
                ShowFileFailure(kCopyFailedMessage, folder + name);
                return ToolStage::kFailed;
            }
            YieldToWindows();
        }
    }

    // The player's resource files now in the work folder are what build-prc
    // will get: without them a standalone application would hold no code and
    // only look finished. The message names every folder looked in.
    if (files_->List(work_folder + "*.grc").empty()) {
        const std::string folders = ResourceSetFolderList(layout, settings.FontFolder);
        if (!settings.IsDataDatabase) {
            ui_.TranslationLog().AppendLogLine(kNoPlayerResourcesLine + folders);
            return ToolStage::kToolFailed;
        }
        ui_.TranslationLog().AppendLogLine(kDataWithoutPlayerResourcesLine + folders);
    }

    // The old output stays until the new one is built; yes means "replace
    // it then". The output was resolved once, when the compile started.
    if (files_->Exists(output_) && !IsReplaceableEarlierBuild() &&
        !ui_.AskYesNo(Question::kOverwriteOutput)) {
        translator_.ErrorRisen = kCancelledByUser;
        settings.IsBusy = false;
        return ToolStage::kDeclined;
    }

    ToolStage failure = ToolStage::kFailed;
    const ToolCommand pilrc =
        PilrcCommand(FileNamePart(source) + kScriptSuffix, FolderArgument(source_folder));
    if (!RunTool(work_folder, pilrc.arguments, pilrc.text, failure)) return failure;

    // Read at this step: the fields may have changed while pilrc ran. The
    // output is written in the work folder under its own name, and only the
    // resolved output above is replaced.
    BuildPrcInputs inputs;
    inputs.kind = settings.IsDataDatabase ? DatabaseKind::kData : DatabaseKind::kStandalone;
    inputs.output_file = output_field_;
    inputs.built_file = FileNamePart(output_);
    inputs.palm_name = fields_.Text(TextField::PalmName);
    std::optional<std::string> palm_name_bytes = Utf8ToShiftJis(inputs.palm_name);
    // The translation refused a name Shift-JIS cannot hold; a name changed
    // since then is passed as typed rather than with characters lost.
    inputs.palm_name_bytes = palm_name_bytes ? *palm_name_bytes : inputs.palm_name;
    inputs.creator_id = fields_.Text(TextField::CreatorId);
    inputs.grc_files = files_->List(work_folder + "*.grc");
    inputs.bin_files = files_->List(work_folder + "*.bin");
    const ToolCommand build_prc = BuildPrcCommand(inputs);
    if (!RunTool(work_folder, build_prc.arguments, build_prc.text, failure)) return failure;

    const std::string built = work_folder + inputs.built_file;
    if (!files_->Exists(built)) return ToolStage::kNoOutput;
    if (ui_.StopRequested()) return ToolStage::kStopped;
    if (FileStatus installed = files_->Install(built, output_); !installed) {
        ShowFileFailure(kOutputReplaceFailedMessage, output_);
        return ToolStage::kFailed;
    }
    return ToolStage::kBuilt;
}

bool Compiler::IsReplaceableEarlierBuild() const {
    if (!replace_earlier_build_) return false;
    BuildIdentity identity;
    identity.name_bytes = Utf8ToShiftJis(fields_.Text(TextField::PalmName)).value_or("");
    identity.type = state_.Settings.IsDataDatabase ? kDataDatabaseType : kApplicationType;
    identity.creator = fields_.Text(TextField::CreatorId);
    return IsEarlierBuild(output_, identity);
}

bool Compiler::RunTool(const std::string& work_folder, const std::vector<std::string>& arguments,
                       const std::string& text, ToolStage& failure) {
    if (ui_.StopRequested()) {
        failure = ToolStage::kStopped;
        return false;
    }
    tool_command_lines_.push_back(text);
    const std::string program = tool_folder_ + kPathSeparator + arguments.front();
    const RunStatus status = RunAndWait(program, arguments, work_folder, [this] {
        ui_.Yield();
        return !ui_.StopRequested();
    });
    // Every tool's output goes to the log, a successful one's warnings too:
    // they may explain a later tool's failure, and the command line shows
    // the log's tool lines as its only way to pass them on.
    // A warning about the script is told against the field or the source
    // that caused it: the script is made and removed by the compile.
    WarningPlaces places;
    places.script_name = FileNamePart(source_) + kScriptSuffix;
    places.source_path = source_;
    places.project_path = source_ + kProjectFileSuffix;
    places.large_icon = state_.Settings.LargeIconFile;
    places.small_icon = state_.Settings.SmallIconFile;
    for (const std::string& line : ToolOutputLines(status.output)) {
        ui_.TranslationLog().AppendLogLine(PlacedToolLine(line, places));
    }
    switch (status.result) {
        case RunResult::kFinished:
            // A tool ended by a stop request that came while it ran (a
            // signal that reached it too) is a stop, not a failure.
            if (ui_.StopRequested()) {
                failure = ToolStage::kStopped;
                return false;
            }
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

CompileOutcome Compiler::Report(ToolStage stage) {
    if (translator_.ErrorRisen == kCancelledByUser) {
        ui_.ShowMessage(kCancelledMessage);
        return CompileOutcome::kCancelled;
    }
    if (stage == ToolStage::kNoScenes) {
        ui_.ShowMessage(kTranslationFailedMessage);
        return CompileOutcome::kTranslationFailed;
    }
    if (translator_.ErrorRisen != 0) {
        // The log names the place of the error as korac build and korac check
        // do, before the message box hides the window behind it.
        if (auto placed = PlacedTranslationError(fields_.Text(TextField::SourceFile), translator_))
            ui_.TranslationLog().AppendLogLine(*placed);
        ui_.ShowMessage(kTranslationFailedMessage);
        return CompileOutcome::kTranslationFailed;
    }
    // A failure around the tools has shown its own message naming the file.
    if (stage == ToolStage::kFailed) return CompileOutcome::kBuildFailed;
    if (stage == ToolStage::kStopped) return CompileOutcome::kInterrupted;
    if (stage == ToolStage::kToolFailed || stage == ToolStage::kNoOutput) {
        ui_.ShowMessage(kBuildFailedMessage);
        return CompileOutcome::kBuildFailed;
    }
    ui_.ShowMessage(kCompletedMessage);
    if (ui_.AskYesNo(Question::kInstall) && !open_with_shell_(output_)) {
        ui_.TranslationLog().AppendLogLine(kShellRefusedLine + output_);
        ui_.ShowTranslationWindow(fields_.Text(TextField::SourceFile));
        ui_.ShowMessage(kShellFailedMessage);
    }
    return CompileOutcome::kBuilt;
}

}  // namespace kora
