#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "file_system.h"
#include "program_state.h"
#include "project.h"
#include "project_fields.h"
#include "translator.h"
#include "user_interface.h"

namespace kora {

// How a compile ended; the windows ignore it, the command line maps it to
// its exit status.
enum class CompileOutcome {
    kCheckFailed,
    kRefusedBusy,
    kTranslationFailed,
    kCancelled,
    kBuildFailed,
    kBuilt,
    kInterrupted,
    kFolderInUse,
};

// Hands the finished PRC file to the desktop; false when that was refused.
using ShellOpener = std::function<bool(const std::string& path)>;

// The compile command: the checks, the capture, the project save, then
// RunCompile with the translation, the tools, the clean-up and the report.
class Compiler {
  public:
    Compiler(ProgramState& state, ProjectFields& fields, ProjectCommands& project,
             UserInterface& ui, std::string program_folder);

    CompileOutcome CompileProject();

    // The translator state of the last run (the translation window's).
    const Translator& LastTranslation() const { return translator_; }

    // The command lines of the tools of the last compile, as text, in the
    // order they ran.
    const std::vector<std::string>& ToolCommandLines() const { return tool_command_lines_; }

    // Replaces the hand-over to the desktop (tests, other front ends).
    void SetShellOpener(ShellOpener opener) { open_with_shell_ = std::move(opener); }

    // A rebuild replaces the project's own earlier build (a Palm database of
    // the same name, type and creator) without asking; any other file of the
    // output's name is still asked about. Off: every existing file is asked about.
    void SetReplaceEarlierBuild(bool replace) { replace_earlier_build_ = replace; }

    // Replaces the file system (tests that make a file operation fail).
    void SetFileSystem(FileSystem& files) { files_ = &files; }

    // How long a compile waits for another compile of the same source
    // folder, in this process or another, to end before it refuses. The
    // windows refuse at once; korac waits a few seconds.
    void SetFolderWait(int milliseconds) { folder_wait_milliseconds_ = milliseconds; }

  private:
    // kToolFailed: a tool ended with a nonzero status, or the log says why
    // the build cannot be right (a standalone application without the
    // player's resource files); its output is not trusted even when a file
    // of the output's name exists. kNoOutput: the tools succeeded and wrote
    // no PRC file.
    // kNoScenes: the translation wrote no scene.
    enum class ToolStage {
        kBuilt,
        kDeclined,
        kFailed,
        kToolFailed,
        kNoOutput,
        kStopped,
        kNoScenes
    };

    // nullopt once the lock is held; otherwise how the compile ends, its
    // message shown.
    std::optional<CompileOutcome> LockSourceFolder(const std::string& area,
                                                   const std::string& folder, FileLock& lock);
    CompileOutcome RunCompile(const std::string& area);
    void CaptureSettings();
    ToolStage RunTools(const std::string& source, const std::string& work_folder);
    bool RunTool(const std::string& work_folder, const std::vector<std::string>& arguments,
                 const std::string& text, ToolStage& failure);
    CompileOutcome Report(ToolStage stage);
    bool IsReplaceableEarlierBuild() const;
    void ShowFileFailure(const char* message, const std::string& path);
    void YieldToWindows() { ui_.Yield(); }

    ProgramState& state_;
    ProjectFields& fields_;
    ProjectCommands& project_;
    UserInterface& ui_;
    std::string program_folder_;
    // The folder the tools of the running compile are started from.
    std::string tool_folder_;
    Translator translator_{ui_.TranslationLog()};
    std::vector<std::string> tool_command_lines_;
    ShellOpener open_with_shell_;
    FileSystem* files_ = &RealFileSystem();
    bool replace_earlier_build_ = false;
    std::string source_;  // the source of the running compile
    int folder_wait_milliseconds_ = 0;
    // The output field and the path it names, taken when the compile starts.
    std::string output_field_;
    std::string output_;
    // Set for the whole of a compile, also between the translation's end and
    // the tools, when IsBusy is briefly clear.
    bool running_ = false;
};

}  // namespace kora
