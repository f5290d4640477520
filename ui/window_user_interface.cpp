/*
 * Shows the core's messages and questions as modal message boxes over the parent window, and
 * passes the translation window and the stop check on to the translation window host. A stop
 * counts as requested when the user asked for one in the translation window or a quit signal was
 * caught.
 */
#include "ui/window_user_interface.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/quit_signals.h"
#include "ui/event_loop_yield.h"
#include "ui/translation_window_host.h"

namespace kora {

void ConfigureMessageBox(QMessageBox& box, const std::string& text, MessageButtons buttons) {
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    box.setText(QString::fromStdString(text));
    if (buttons == MessageButtons::kYesNo) {
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Yes is the default button, so pressing Enter answers Yes.
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
}

void WindowUserInterface::ShowMessage(const std::string& text) {
    // Until a parent window is set, parent_ is null and the box has no owner window.
    QMessageBox box(parent_);
    ConfigureMessageBox(box, text, MessageButtons::kOk);
    box.exec();
}

bool WindowUserInterface::AskYesNo(Question question) {
    const std::string text = QuestionText(question);
    QMessageBox box(parent_);
    ConfigureMessageBox(box, text, MessageButtons::kYesNo);
    // Any result other than Yes counts as No.
    return box.exec() == QMessageBox::Yes;
}

void WindowUserInterface::Beep() {
    QApplication::beep();
}

void WindowUserInterface::Yield() {
    yield_();
}

bool WindowUserInterface::StopRequested() {
    return translation_.StopWasRequested() || QuitSignalCaught() != 0;
}

void WindowUserInterface::ShowTranslationWindow(const std::string& source_path) {
    translation_.Show(source_path);
}

TranslatorHost& WindowUserInterface::TranslationLog() {
    return translation_;
}

}  // namespace kora
