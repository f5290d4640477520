#include "session.h"

#include "compile_messages.h"
#include "translation_window.h"

namespace kora {

Session::Session(ProgramState& state, SettingsStore& store, UserInterface& ui,
                 TranslationWindow& translation, std::string program_folder)
    : ui_(ui),
      translation_(translation),
      form2_(state, ui),
      commands_(state, form2_, store, ui),
      compiler_(state, form2_, commands_, ui, std::move(program_folder)) {
    form2_.Attach(commands_, compiler_);
    translation_.SetCloseWhileBusy([this] { return CloseTranslationWindowWhileBusy(); });
}

void Session::Start(const std::string& argument_text) {
    form2_.Form_Load();
    form2_.show();
    commands_.StartUpArgument(argument_text);
}

bool Session::CloseTranslationWindowWhileBusy() {
    // A tool that never ends would otherwise hold the program: the window
    // offers to stop it, and the compile then cleans up and clears IsBusy.
    if (!ui_.AskYesNo(kStopToolQuestion)) return false;
    translation_.RequestStop();
    return true;
}

std::string ArgumentText(const QStringList& arguments) {
    return arguments.mid(1).join(' ').toStdString();
}

}  // namespace kora
