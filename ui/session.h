#pragma once

#include <QStringList>
#include <string>

#include "compile.h"
#include "form2.h"
#include "program_state.h"
#include "project.h"
#include "settings_store.h"
#include "user_interface.h"

namespace kora {

class TranslationWindow;

// One run of the program: the main window and the core it forwards to.
class Session {
  public:
    Session(ProgramState& state, SettingsStore& store, UserInterface& ui,
            TranslationWindow& translation, std::string program_folder);

    // The start-up: the main window's load, the window shown, then the
    // argument text handed to the project commands.
    void Start(const std::string& argument_text);

    Form2& MainWindow() { return form2_; }
    ProjectCommands& Commands() { return commands_; }
    Compiler& CompileCommand() { return compiler_; }

  private:
    bool CloseTranslationWindowWhileBusy();

    UserInterface& ui_;
    TranslationWindow& translation_;
    Form2 form2_;
    ProjectCommands commands_;
    Compiler compiler_;
};

// The whole text after the program's name: the arguments joined by blanks, so
// an unquoted path with blanks in it arrives whole.
std::string ArgumentText(const QStringList& arguments);

}  // namespace kora
