#pragma once

#include <string>

#include "project/user_interface.h"

class QWidget;
class QMessageBox;

namespace kora {

class EventLoopYield;
class TranslationWindowHost;

// Shows the core's messages and questions as message boxes over the main
// window. A box sets no caption of its own: it carries the program's title.
class WindowUserInterface : public UserInterface {
  public:
    WindowUserInterface(TranslationWindowHost& translation, EventLoopYield& yield)
        : translation_(translation), yield_(yield) {}

    void SetParentWindow(QWidget* parent) { parent_ = parent; }

    void ShowMessage(const std::string& text) override;
    bool AskYesNo(Question question) override;
    void Beep() override;
    void Yield() override;
    bool StopRequested() override;
    void ShowTranslationWindow(const std::string& source_path) override;
    TranslatorHost& TranslationLog() override;

  private:
    TranslationWindowHost& translation_;
    EventLoopYield& yield_;
    QWidget* parent_ = nullptr;
};

// The box a message or a question is shown in; apart for the tests.
enum class MessageButtons { kOk, kYesNo };
void ConfigureMessageBox(QMessageBox& box, const std::string& text, MessageButtons buttons);

}  // namespace kora
