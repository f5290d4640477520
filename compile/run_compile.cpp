#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "check/finding_line.h"
#include "check/trap_lines.h"
#include "compile/compile.h"
#include "compile/compile_messages.h"
#include "compile/own_build.h"
#include "compile/picture_pass.h"
#include "compile/scenario_warnings.h"
#include "compile/tool_commands.h"
#include "compile/tool_line_relay.h"
#include "compile/tool_output.h"
#include "compile/translation_finding.h"
#include "platform/file_helpers.h"
#include "platform/native_path.h"
#include "platform/process.h"
#include "platform/program_layout.h"
#include "platform/shift_jis.h"
#include "platform/tool_files.h"
#include "project/project_file.h"
#include "project/project_messages.h"
#include "translator/finding_registry.h"
#include "translator/translator.h"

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

// kToolFailed: a tool ended with a nonzero status, or the log says why the
// build cannot be right (a standalone application without the player's
// resource files); its output is not trusted even when a file of the
// output's name exists. kNoOutput: the tools succeeded and wrote no PRC file.
// kNoScenes: the translation wrote no scene.
enum class ToolStage { kBuilt, kDeclined, kFailed, kToolFailed, kNoOutput, kStopped, kNoScenes };

// One compile's own state, made and dropped by Compiler::Run.
class CompileRun : public TranslatorHost {
  public:
    CompileRun(FileSystem& files, const CompileRequest& request, CompileObserver& observer,
               StopToken stop)
        : files_(files), request_(request), observer_(observer), stop_(std::move(stop)) {}

    CompileResult Run();

    // The translation's log: every line reaches the result and the observer.
    void ClearLog() override { observer_.LogCleared(); }
    void AppendLogLine(const std::string& line) override { Log(line); }
    // Asked after each source line: the translation ends there, as cancelled,
    // once a stop is asked for.
    bool StopRequested() override {
        observer_.StillRunning();
        return stop_.StopRequested();
    }

  private:
    std::optional<CompileOutcome> LockSourceFolder(const CompileArea& area,
                                                   const std::string& folder, FileLock& lock);
    void SaveProject();
    CompileOutcome RunCompile(const CompileArea& area);
    ToolStage RunTools(const std::string& work_folder);
    bool RunTool(CompileStage stage, const std::string& work_folder,
                 const std::vector<std::string>& arguments, const std::string& text,
                 ToolStage& failure);
    CompileOutcome Report(ToolStage stage);
    bool IsReplaceableEarlierBuild() const;
    ToolLineRelay ToolLines(const Scenario& translated, const std::string& script_path);
    bool Ask(Question question, const std::optional<bool>& answer) {
        return answer ? *answer : observer_.Ask(question);
    }
    void Log(const std::string& line) {
        result_.log_lines.push_back(line);
        observer_.LogLine(line);
    }
    void ShowFileFailure(const char* message, const std::string& path) {
        observer_.Message(std::string(message) + "\r\n" + path);
    }

    FileSystem& files_;
    const CompileRequest& request_;
    CompileObserver& observer_;
    StopToken stop_;
    CompileResult result_;
    int32_t translation_error_ = 0;
    // The folder the tools of this compile are started from.
    std::string tool_folder_;
    ToolLineRelay tool_lines_;
};

CompileResult CompileRun::Run() {
    const std::string source_folder = DirectoryPart(request_.source);
    CompileArea area;
    if (FileStatus made = files_.WorkArea(area); !made) {
        ShowFileFailure(kWorkFolderFailedMessage, made.failure.path);
        result_.outcome = CompileOutcome::kBuildFailed;
        return result_;
    }
    // Held to the end of the compile; the system lets it go when the
    // process ends in any way.
    FileLock folder_lock;
    if (std::optional<CompileOutcome> refused =
            LockSourceFolder(area, source_folder, folder_lock)) {
        result_.outcome = *refused;
        return result_;
    }
    SaveProject();
    result_.outcome = RunCompile(area);
    return result_;
}

std::optional<CompileOutcome> CompileRun::LockSourceFolder(const CompileArea& area,
                                                           const std::string& folder,
                                                           FileLock& lock) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point give_up =
        Clock::now() + std::chrono::milliseconds(std::max(0, request_.folder_wait_milliseconds));
    for (;;) {
        FileStatus locked = files_.LockFolder(area, folder, lock);
        if (!locked) {
            ShowFileFailure(kWorkFolderFailedMessage, locked.failure.path);
            return CompileOutcome::kBuildFailed;
        }
        if (lock.Held()) return std::nullopt;
        const bool waited_enough =
            request_.folder_wait_milliseconds >= 0 && Clock::now() >= give_up;
        if (waited_enough || stop_.StopRequested()) break;
        observer_.StillRunning();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    observer_.Beep();
    ShowFileFailure(kFolderInUseMessage, folder);
    return CompileOutcome::kFolderInUse;
}

// The whole file is made before anything is written, and it replaces the
// old one only once it is complete, so a failed save loses nothing.
void CompileRun::SaveProject() {
    if (!request_.project_bytes) return;
    result_.project_saved =
        !request_.project_bytes->empty() &&
        files_.Write(request_.source + kProjectFileSuffix, *request_.project_bytes);
    if (!*result_.project_saved) observer_.Message(kProjectWriteFailedMessage);
}

// Everything the compile makes is made in its own work folder: the script,
// the copies of the resource sets and the user's own resources, pilrc's
// resources and the PRC file. The source folder is only read, until the
// finished PRC is put in place of the output by one rename within its
// folder. The work folder goes at the end, whichever way the compile ends.
CompileOutcome CompileRun::RunCompile(const CompileArea& area) {
    const std::string& source = request_.source;
    WorkFolder work;
    if (FileStatus made = files_.MakeWorkFolder(area, work); !made) {
        ShowFileFailure(kWorkFolderFailedMessage, made.failure.path);
        return CompileOutcome::kBuildFailed;
    }

    observer_.ShowLog(source);
    observer_.StageStarted(CompileStage::kTranslation);
    const std::string script_name = FileNamePart(source) + kScriptSuffix;
    ToolStage stage = ToolStage::kFailed;
    {
        // The trap warnings come from the lines the translation reads.
        TrapSearch traps;
        TrapLines trap_lines(traps);
        Translator translator(*this, &trap_lines);
        translator.TranslateScenario(source, work.Path() + script_name, request_.settings, files_);
        translation_error_ = translator.ErrorRisen;
        result_.translation_error_line = translator.ErrorLine;
        result_.translation_error_place = PlacedTranslationError(
            source, translator.Model.Diagnostics, translation_error_, translator.ErrorLine);
        if (translation_error_ == 0 && translator.SceneCount == 0) {
            // Without a label nothing is written: a PRC without a scene would
            // look finished and show nothing. The translation itself ended
            // well, so the line follows it as a tool's would.
            observer_.TranslationSucceeded();
            Log(FindingLine({source, MakeFinding(FindingId::kNoScene, {})}));
            stage = ToolStage::kNoScenes;
        } else if (translation_error_ == 0) {
            observer_.TranslationSucceeded();
            // The log the translation's success hid shows again for warnings.
            const std::vector<std::string> warnings =
                ScenarioWarningLines(source, traps, translator.Model);
            if (!warnings.empty()) observer_.ShowLog(source);
            for (const std::string& line : warnings) Log(line);
            // A picture the resource compiler would refuse fails the build
            // before any tool runs, and the log names it at its scenario line.
            observer_.StageStarted(CompileStage::kPictureCheck);
            const std::vector<std::string> refused = PictureErrorLines(
                translator.Model, request_.settings, source, source + kProjectFileSuffix,
                [this] { observer_.StillRunning(); }, files_);
            for (const std::string& line : refused) Log(line);
            stage = refused.empty() ? ToolStage::kBuilt : ToolStage::kToolFailed;
        }
        tool_lines_ = ToolLines(translator.Model, work.Path() + script_name);
    }
    // A candidate of the work area that was passed over is told once the
    // translation has ended, so that the line stays in the log.
    for (const std::string& note : area.Notes()) Log(note);
    if (stage == ToolStage::kBuilt) stage = RunTools(work.Path());
    result_.translation_error = translation_error_;
    // The failed tool's own words, already in the log, say why the build
    // failed; the fixed build-failure message that follows cannot.
    if (stage == ToolStage::kToolFailed || stage == ToolStage::kNoScenes) observer_.ShowLog(source);

    files_.RemoveWorkFolder(work);
    return Report(stage);
}

ToolStage CompileRun::RunTools(const std::string& work_folder) {
    const CompileSettings& settings = request_.settings;
    const std::string source_folder = DirectoryPart(request_.source);
    const ProgramLayout layout =
        FindProgramLayout(request_.program_folder, UserDataFolder(),
                          [this](const std::string& path) { return files_.Exists(path); });
    tool_folder_ = layout.tool_folder;
    const std::string tool_folder = tool_folder_ + kPathSeparator;
    for (const std::string& tool : ToolFileNames()) {
        if (!files_.Exists(tool_folder + tool)) {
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
        if (files_.List(pattern).empty()) continue;
        patterns.push_back(pattern);
        break;
    }
    for (const std::string& pattern : patterns) {
        const std::string folder = DirectoryPart(pattern);
        for (const std::string& name : files_.List(pattern)) {
            if (FileStatus copied = files_.Copy(folder + name, work_folder + name); !copied) {
                ShowFileFailure(kCopyFailedMessage, folder + name);
                return ToolStage::kFailed;
            }
            observer_.StillRunning();
        }
    }

    // The player's resource files now in the work folder are what build-prc
    // will get: without them a standalone application would hold no code and
    // only look finished. The message names every folder looked in.
    if (files_.List(work_folder + "*.grc").empty()) {
        const std::string folders = ResourceSetFolderList(layout, settings.FontFolder);
        if (!settings.IsDataDatabase) {
            Log(kNoPlayerResourcesLine + folders);
            return ToolStage::kToolFailed;
        }
        Log(kDataWithoutPlayerResourcesLine + folders);
    }

    // The old output stays until the new one is built; yes means "replace
    // it then".
    if (files_.Exists(request_.output) && !IsReplaceableEarlierBuild() &&
        !Ask(Question::kOverwriteOutput, request_.overwrite_output)) {
        translation_error_ = kCancelledByUser;
        return ToolStage::kDeclined;
    }

    ToolStage failure = ToolStage::kFailed;
    const ToolCommand pilrc =
        PilrcCommand(FileNamePart(request_.source) + kScriptSuffix, FolderArgument(source_folder));
    if (!RunTool(CompileStage::kResourceCompiler, work_folder, pilrc.arguments, pilrc.text,
                 failure))
        return failure;

    // The output is written in the work folder under its own name, and only
    // the resolved output is replaced.
    BuildPrcInputs inputs;
    inputs.kind = settings.IsDataDatabase ? DatabaseKind::kData : DatabaseKind::kStandalone;
    inputs.output_file = request_.output_field;
    inputs.built_file = FileNamePart(request_.output);
    inputs.palm_name = request_.palm_name;
    std::optional<std::string> palm_name_bytes = Utf8ToShiftJis(inputs.palm_name);
    // The translation refused a name Shift-JIS cannot hold; should one reach
    // this point it is passed as typed rather than with characters lost.
    inputs.palm_name_bytes = palm_name_bytes ? *palm_name_bytes : inputs.palm_name;
    inputs.creator_id = request_.creator_id;
    inputs.grc_files = files_.List(work_folder + "*.grc");
    inputs.bin_files = files_.List(work_folder + "*.bin");
    const ToolCommand build_prc = BuildPrcCommand(inputs);
    if (!RunTool(CompileStage::kPrcBuilder, work_folder, build_prc.arguments, build_prc.text,
                 failure))
        return failure;

    const std::string built = work_folder + inputs.built_file;
    if (!files_.Exists(built)) return ToolStage::kNoOutput;
    if (stop_.StopRequested()) return ToolStage::kStopped;
    if (FileStatus installed = files_.Install(built, request_.output); !installed) {
        ShowFileFailure(kOutputReplaceFailedMessage, request_.output);
        return ToolStage::kFailed;
    }
    return ToolStage::kBuilt;
}

// A line about the script is told against the field, picture or scenario
// line that caused it: the script is made and removed by the compile.
ToolLineRelay CompileRun::ToolLines(const Scenario& translated, const std::string& script_path) {
    WarningPlaces places;
    places.script_name = FileNamePart(request_.source) + kScriptSuffix;
    places.source_path = request_.source;
    places.project_path = request_.source + kProjectFileSuffix;
    places.large_icon = request_.settings.LargeIconFile;
    places.small_icon = request_.settings.SmallIconFile;
    std::vector<int32_t> scene_lines;
    scene_lines.reserve(translated.Scenes.size());
    for (const SceneEntry& scene : translated.Scenes) scene_lines.push_back(scene.OpeningLine);
    const std::string script_name = places.script_name;
    return ToolLineRelay(script_name, std::move(places), std::move(scene_lines),
                         [this, script_path] {
                             std::string bytes;
                             return files_.Read(script_path, bytes) ? bytes : std::string();
                         });
}

bool CompileRun::IsReplaceableEarlierBuild() const {
    if (!request_.replace_earlier_build) return false;
    BuildIdentity identity;
    identity.name_bytes = Utf8ToShiftJis(request_.palm_name).value_or("");
    identity.type = request_.settings.IsDataDatabase ? kDataDatabaseType : kApplicationType;
    identity.creator = request_.creator_id;
    return IsEarlierBuild(request_.output, identity);
}

bool CompileRun::RunTool(CompileStage stage, const std::string& work_folder,
                         const std::vector<std::string>& arguments, const std::string& text,
                         ToolStage& failure) {
    if (stop_.StopRequested()) {
        failure = ToolStage::kStopped;
        return false;
    }
    observer_.StageStarted(stage);
    result_.tool_command_lines.push_back(text);
    const std::string program = tool_folder_ + kPathSeparator + arguments.front();
    const RunStatus status = RunAndWait(program, arguments, work_folder, [this] {
        observer_.StillRunning();
        return !stop_.StopRequested();
    });
    // Every tool's output goes to the log, a successful one's warnings too:
    // they may explain a later tool's failure, and the command line shows
    // the log's tool lines as its only way to pass them on.
    tool_lines_.Started(stage);
    for (const std::string& line : ToolOutputLines(status.output)) Log(tool_lines_.ForAuthor(line));
    switch (status.result) {
        case RunResult::kFinished:
            // A tool ended by a stop request that came while it ran (a
            // signal that reached it too) is a stop, not a failure.
            if (stop_.StopRequested()) {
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

CompileOutcome CompileRun::Report(ToolStage stage) {
    if (translation_error_ == kCancelledByUser) {
        observer_.Message(kCancelledMessage);
        return CompileOutcome::kCancelled;
    }
    if (stage == ToolStage::kNoScenes) {
        observer_.Message(kTranslationFailedMessage);
        return CompileOutcome::kTranslationFailed;
    }
    if (translation_error_ != 0) {
        // The log names the place of the error as korac build and korac check
        // do, before the message box hides the window behind it.
        if (result_.translation_error_place) Log(*result_.translation_error_place);
        observer_.Message(kTranslationFailedMessage);
        return CompileOutcome::kTranslationFailed;
    }
    // A failure around the tools has shown its own message naming the file.
    if (stage == ToolStage::kFailed) return CompileOutcome::kBuildFailed;
    if (stage == ToolStage::kStopped) return CompileOutcome::kInterrupted;
    if (stage == ToolStage::kToolFailed || stage == ToolStage::kNoOutput) {
        observer_.Message(tool_lines_.FailureMessage());
        return CompileOutcome::kBuildFailed;
    }
    result_.prc_path = request_.output;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(NativePath(request_.output), error);
    if (!error) result_.prc_size = size;
    observer_.Message(kCompletedMessage);
    if (Ask(Question::kInstall, request_.install) &&
        !(request_.open_with_shell ? request_.open_with_shell : OpenWithShell)(request_.output)) {
        Log(kShellRefusedLine + request_.output);
        observer_.ShowLog(request_.source);
        observer_.Message(kShellFailedMessage);
    }
    return CompileOutcome::kBuilt;
}

}  // namespace

CompileResult Compiler::Run(const CompileRequest& request, CompileObserver& observer,
                            StopToken stop) const {
    return CompileRun(files_, request, observer, std::move(stop)).Run();
}

}  // namespace kora
