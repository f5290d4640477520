/*
 * Assembles one run of the program: the main window, the project commands, the recent projects and
 * the compile command, all over the shared state, store and interface. It wires them to each other
 * and lets the translation window stop a busy tool. Its destruction stops the worker-thread work
 * and waits for it before any member is destroyed.
 */
#include "ui/session.h"

#include "compile/compile_messages.h"
#include "ui/translation_window_host.h"
#include "ui/worker_commands.h"

namespace kora {

Session::Session(ProgramState& state, SettingsStore& store, UserInterface& ui,
                 TranslationWindowHost& translation, std::string program_folder)
    : ui_(ui),
      program_folder_(program_folder),
      translation_(translation),
      main_window_(state, ui),
      commands_(state, main_window_, store, ui),
      recent_(store),
      compiler_(state, main_window_, ui, std::move(program_folder)) {
    main_window_.Attach(commands_, compiler_, recent_);
    main_window_.SetProgramFolder(program_folder_);
    translation_.SetCloseWhileBusy([this] { return CloseTranslationWindowWhileBusy(); });
}

Session::~Session() {
    main_window_.Work().StopForQuit();
    main_window_.Work().WaitUntilIdle();
}

void Session::Start(const std::string& argument_text) {
    main_window_.Form_Load();
    main_window_.show();
    commands_.StartUpArgument(argument_text);
    // Runs after the argument text may have opened a project.
    main_window_.RememberCurrentProject();
}

bool Session::CloseTranslationWindowWhileBusy() {
    // A tool that never ends would otherwise hold the program: the window
    // offers to stop it, and the compile then cleans up and clears IsBusy.
    if (!ui_.AskYesNo(Question::kStopTool)) return false;
    // Stops both the translation window's tool and the worker's work. Returning true lets the
    // window close.
    translation_.RequestStop();
    main_window_.Work().Stop();
    return true;
}

std::string ArgumentText(const QStringList& arguments) {
    // mid(1) drops the program's name: {"app", "my", "file.txt"} gives "my file.txt".
    return arguments.mid(1).join(' ').toStdString();
}

}  // namespace kora
