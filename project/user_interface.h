#pragma once

#include <string>

#include "project/questions.h"
#include "translator/translator.h"

namespace kora {

// How the core talks to the person: the windows implement it with message
// boxes and the translation window, the command line with standard error and
// answers given as options, the tests with scripted answers.
class UserInterface {
  public:
    virtual ~UserInterface() = default;
    // A message box with an OK button; the text is shown exactly as given.
    virtual void ShowMessage(const std::string& text) = 0;
    // A question with Yes and No buttons, shown with QuestionText(question);
    // true for Yes.
    virtual bool AskYesNo(Question question) = 0;
    virtual void Beep() = 0;
    // Lets the window system process pending events. Must be cheap.
    virtual void Yield() = 0;
    // Asked between the polls of a running tool: true ends the tool, and the
    // compile cleans up and stops. The command line answers it from Ctrl-C.
    virtual bool StopRequested() { return false; }

    // The translation window: shown with the source path before a run, and
    // the log box and hiding that the run uses.
    virtual void ShowTranslationWindow(const std::string& source_path) = 0;
    virtual TranslatorHost& TranslationLog() = 0;
};

}  // namespace kora
