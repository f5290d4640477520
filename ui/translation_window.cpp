#include "translation_window.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "apply_font.h"
#include "event_loop_yield.h"
#include "form1.h"

namespace kora {

TranslationWindow::TranslationWindow(const ProgramState& state, EventLoopYield& yield)
    : state_(state), yield_(yield) {}

TranslationWindow::~TranslationWindow() = default;

Form1& TranslationWindow::Form() {
    if (!form_) {
        form_ = std::make_unique<Form1>();
        // The window takes the interface font once, when it is loaded; a
        // later font change does not reach it.
        ApplyFontToControls(*form_, state_.CurrentFont);
        form_->SetCloseRequest([this] {
            if (!state_.Settings.IsBusy || !close_while_busy_) return true;
            return close_while_busy_();
        });
    }
    return *form_;
}

void TranslationWindow::Show(const std::string& source_path) {
    stop_requested_ = false;
    Form1& form = Form();
    form.Text1->setText(QString::fromStdString(source_path));
    form.show();
}

void TranslationWindow::ClearLog() {
    Form().Text2->clear();
}

void TranslationWindow::AppendLogLine(const std::string& utf8_line) {
    Form().Text2->appendPlainText(QString::fromStdString(utf8_line));
}

void TranslationWindow::HideWindow() {
    if (form_) form_->hide();
}

void TranslationWindow::Yield() {
    yield_();
}

}  // namespace kora
