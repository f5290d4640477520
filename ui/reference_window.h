#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace kora {

// The scenario language reference installed with the program, rendered from
// its Markdown in a text browser of its own window.
class ReferenceWindow : public QWidget {
    Q_OBJECT

  public:
    explicit ReferenceWindow(QWidget* parent = nullptr);

    // Shows the Markdown file; false, with nothing changed, when it cannot
    // be read.
    bool Load(const QString& markdown_path);

    QTextBrowser* ReferenceText;
};

}  // namespace kora
