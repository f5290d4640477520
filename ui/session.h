#pragma once

#include <QStringList>
#include <string>

#include "compile/compile_command.h"
#include "project/program_state.h"
#include "project/project.h"
#include "project/recent_projects.h"
#include "project/settings_store.h"
#include "project/user_interface.h"
#include "ui/main_window.h"

namespace kora {

class TranslationWindowHost;

// One run of the program: the main window and the core it forwards to.
class Session {
  public:
    Session(ProgramState& state, SettingsStore& store, UserInterface& ui,
            TranslationWindowHost& translation, std::string program_folder);
    // Stops the work still running on the worker thread and waits for its
    // end, while the core it uses is still there.
    ~Session();

    // The start-up: the main window's load, the window shown, then the
    // argument text handed to the project commands.
    void Start(const std::string& argument_text);

    MainWindow& Window() { return main_window_; }
    ProjectCommands& Commands() { return commands_; }
    kora::CompileCommand& CompileCommand() { return compiler_; }

  private:
    bool CloseTranslationWindowWhileBusy();

    UserInterface& ui_;
    std::string program_folder_;
    TranslationWindowHost& translation_;
    MainWindow main_window_;
    ProjectCommands commands_;
    RecentProjects recent_;
    kora::CompileCommand compiler_;
};

// The whole text after the program's name: the arguments joined by blanks, so
// an unquoted path with blanks in it arrives whole.
std::string ArgumentText(const QStringList& arguments);

}  // namespace kora
