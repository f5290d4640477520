#include "session.h"

#include "translation_window.h"

namespace kora {

Session::Session(ProgramState& state, SettingsStore& store, UserInterface& ui,
                 TranslationWindow& translation, std::string program_folder)
    : state_(state),
      ui_(ui),
      form2_(state, ui),
      commands_(state, form2_, store, ui),
      compiler_(state, form2_, commands_, ui, std::move(program_folder)) {
    form2_.Attach(commands_, compiler_);
    translation.SetCloseWhileBusy([this] { return CloseTranslationWindowWhileBusy(); });
}

void Session::Start(const std::string& argument_text) {
    form2_.Form_Load();
    form2_.show();
    commands_.StartUpArgument(argument_text);
}

bool Session::CloseTranslationWindowWhileBusy() {
    // The run goes on; the window has to stay to show its outcome.
    ui_.Beep();
    return false;
}

std::string ArgumentText(const QStringList& arguments) {
    return arguments.mid(1).join(' ').toStdString();
}

}  // namespace kora
