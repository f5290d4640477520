/*
 * Builds the fixed-size translation window: a path field that takes dropped files, a read-only,
 * unwrapped log that fills the rest, and a hidden button. Closing is routed through an optional
 * callback.
 */
#include "ui/translation_window.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "project/project.h"
#include "ui/dropped_files.h"
#include "ui/twips.h"

namespace kora {

TranslationWindow::TranslationWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("Form1");
    setWindowTitle("Scenario Transrator");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The size is given in twips and converted to pixels; together with the fixed-size hint, it
    // keeps the window from being resized.
    setFixedSize(TwipsToPixels(7935), TwipsToPixels(4695));

    Text1 = new QLineEdit("Text1", this);
    Text1->setObjectName("Text1");
    // Files dropped on the path field go to SourceDropped.
    new DropForwarder(*Text1, [this](const DroppedPaths& paths) { SourceDropped(paths); });

    Text2 = new QPlainTextEdit(this);
    Text2->setObjectName("Text2");
    Text2->setReadOnly(true);
    Text2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The compile starts the run directly; the button is never shown.
    Command1 = new QPushButton("Go!", this);
    Command1->setObjectName("Command1");
    Command1->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Text1);
    layout->addWidget(Text2, 1);
}

void TranslationWindow::SourceDropped(const std::vector<std::string>& paths) {
    // When SourcePathFromDrop yields no path, the field keeps its text.
    if (std::optional<std::string> path = SourcePathFromDrop(paths)) {
        Text1->setText(QString::fromStdString(*path));
    }
}

void TranslationWindow::closeEvent(QCloseEvent* event) {
    // With no callback set, the window always closes; a callback returning false cancels this
    // close only.
    if (close_request_ && !close_request_()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace kora
