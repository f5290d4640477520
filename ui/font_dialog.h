#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace kora {

class ProjectCommands;

inline constexpr const char* kFontSampleText = "The Sample Text：サンプルテキスト日本語";

// The font dialog. Its buttons hide it without destroying it, so the list and
// the font of the sample survive from one use to the next.
class FontDialog : public QDialog {
    Q_OBJECT

  public:
    explicit FontDialog(ProjectCommands& commands, QWidget* parent = nullptr);

    void List1_Click();
    void Command1_Click();
    void Command2_Click();

    QLabel* Label1;
    QListWidget* List1;
    QLabel* Label2;
    QPushButton* Command1;
    QPushButton* Command2;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Form_Load();

    ProjectCommands& commands_;
    bool loaded_ = false;
};

}  // namespace kora
