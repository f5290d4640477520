/*
 * Creates the translation window on first use, gives it the current interface font and a close
 * check, and sends the translator's log lines to its second text box. Show clears any earlier stop
 * request before it shows the window, so a stop asked for during one compile does not carry into
 * the next.
 */
#include "ui/translation_window_host.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "ui/apply_font.h"
#include "ui/event_loop_yield.h"
#include "ui/translation_window.h"

namespace kora {

TranslationWindowHost::TranslationWindowHost(const ProgramState& state, EventLoopYield& yield)
    : state_(state), yield_(yield) {}

TranslationWindowHost::~TranslationWindowHost() = default;

TranslationWindow& TranslationWindowHost::Form() {
    if (!form_) {
        form_ = std::make_unique<TranslationWindow>();
        // The window takes the interface font once, when it is loaded; a
        // later font change does not reach it.
        ApplyFontToControls(*form_, state_.CurrentFont);
        form_->SetCloseRequest([this] {
            // Closing is allowed at once when no work runs or no handler is set; otherwise the
            // handler's answer decides.
            if (!state_.IsBusy || !close_while_busy_) return true;
            return close_while_busy_();
        });
    }
    return *form_;
}

void TranslationWindowHost::Show(const std::string& source_path) {
    stop_requested_ = false;
    TranslationWindow& form = Form();
    form.Text1->setText(QString::fromStdString(source_path));
    form.show();
}

void TranslationWindowHost::ClearLog() {
    Form().Text2->clear();
}

void TranslationWindowHost::AppendLogLine(const std::string& utf8_line) {
    Form().Text2->appendPlainText(QString::fromStdString(utf8_line));
}

void TranslationWindowHost::HideWindow() {
    // The window is not loaded just to hide it.
    if (form_) form_->hide();
}

void TranslationWindowHost::Yield() {
    yield_();
}

}  // namespace kora
