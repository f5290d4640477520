#include "ui/reference_window.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace kora {

ReferenceWindow::ReferenceWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("ReferenceWindow");
    setWindowTitle(QString::fromUtf8("シナリオ言語リファレンス"));
    ReferenceText = new QTextBrowser(this);
    ReferenceText->setObjectName("ReferenceText");
    // Links to web pages open in the system's browser; links within the
    // reference move to their place.
    ReferenceText->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ReferenceText);
    resize(720, 640);
}

bool ReferenceWindow::Load(const QString& markdown_path) {
    QFile file(markdown_path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QString text = QString::fromUtf8(file.readAll());
    // Pictures and other files the reference links to are found beside it.
    ReferenceText->setSearchPaths({QFileInfo(markdown_path).absolutePath()});
    ReferenceText->setMarkdown(text);
    return true;
}

}  // namespace kora
