#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kora {

// The translation window: the source path of the run and the run's log.
class TranslationWindow : public QWidget {
    Q_OBJECT

  public:
    explicit TranslationWindow(QWidget* parent = nullptr);

    // Asked when the user closes the window; false keeps it open.
    void SetCloseRequest(std::function<bool()> close_request) {
        close_request_ = std::move(close_request);
    }

    void SourceDropped(const std::vector<std::string>& paths);

    QLineEdit* Text1;
    QPlainTextEdit* Text2;
    QPushButton* Command1;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    std::function<bool()> close_request_;
};

}  // namespace kora
