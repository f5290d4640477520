#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compile/compile.h"
#include "project/program_state.h"
#include "project/project.h"
#include "project/project_fields.h"
#include "project/user_interface.h"

namespace kora {

// The request a compile of these fields makes: the settings captured into
// the program state as a compile captures them, the creator a data database
// always gets set in the fields, and the project file's contents.
CompileRequest CaptureCompileRequest(ProgramState& state, ProjectFields& fields,
                                     const std::string& program_folder);

// The compile command of a front end that shows the person what happens:
// the busy refusal, the checks, the capture, then Compiler::Run with the
// person behind the observer.
class CompileCommand {
  public:
    CompileCommand(ProgramState& state, ProjectFields& fields, UserInterface& ui,
                   std::string program_folder);

    CompileOutcome CompileProject();

    // CompileProject in three steps, for a front end that runs the compile
    // on a thread of its own. Begin, on the front end's thread: the busy
    // refusal, the checks and the capture; nullopt when the compile is
    // refused, with the outcome in `refused`. Run: the compile itself, on
    // any thread; it touches neither the program state nor the fields.
    // Finish, on the front end's thread again: the result kept, a saved
    // project made the current one, and the busy flag cleared.
    std::optional<CompileRequest> Begin(CompileOutcome& refused);
    CompileResult Run(const CompileRequest& request, CompileObserver& observer,
                      StopToken stop) const;
    CompileOutcome Finish(const CompileRequest& request, CompileResult result);

    // The result of the last compile that ran.
    const CompileResult& LastResult() const { return last_; }
    // The command lines of the tools of the last compile, as text, in the
    // order they ran.
    const std::vector<std::string>& ToolCommandLines() const { return last_.tool_command_lines; }

    // Replaces the hand-over to the desktop (tests, other front ends).
    void SetShellOpener(ShellOpener opener) { open_with_shell_ = std::move(opener); }

    // Replaces the file system (tests that make a file operation fail).
    void SetFileSystem(FileSystem& files) { files_ = &files; }

  private:
    ProgramState& state_;
    ProjectFields& fields_;
    UserInterface& ui_;
    std::string program_folder_;
    ShellOpener open_with_shell_;
    FileSystem* files_ = &RealFileSystem();
    CompileResult last_;
};

// The person behind a compile's observer: messages, questions and the
// translation window of a UserInterface, on the thread that runs the compile.
class UserInterfaceObserver : public CompileObserver {
  public:
    explicit UserInterfaceObserver(UserInterface& ui) : ui_(ui) {}

    void ShowLog(const std::string& source) override { ui_.ShowTranslationWindow(source); }
    void LogCleared() override { ui_.TranslationLog().ClearLog(); }
    void LogLine(const std::string& line) override { ui_.TranslationLog().AppendLogLine(line); }
    void TranslationSucceeded() override { ui_.TranslationLog().HideWindow(); }
    void Message(const std::string& text) override { ui_.ShowMessage(text); }
    void Beep() override { ui_.Beep(); }
    bool Ask(Question question) override { return ui_.AskYesNo(question); }
    void StillRunning() override { ui_.Yield(); }

  private:
    UserInterface& ui_;
};

}  // namespace kora
