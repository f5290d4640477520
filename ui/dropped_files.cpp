/*
 * Turns a drop's data into local file paths, and lets a single control hand its drops to a handler
 * in place of its own drop handling.
 */
#include "ui/dropped_files.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace kora {

DroppedPaths DroppedFilePaths(const QMimeData& data) {
    DroppedPaths paths;
    // A drop with no URLs, or with only non-local ones, gives an empty list, and the handler is
    // still called with it.
    if (!data.hasUrls()) return paths;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    }
    return paths;
}

DropForwarder::DropForwarder(QWidget& control, std::function<void(const DroppedPaths&)> handler)
    : QObject(&control), handler_(std::move(handler)) {
    control.setAcceptDrops(true);
    control.installEventFilter(this);
}

bool DropForwarder::eventFilter(QObject* /*watched*/, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            // Enter and move events must be accepted as well, or the drop is never delivered to
            // this filter.
            static_cast<QDropEvent*>(event)->acceptProposedAction();
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            drop->acceptProposedAction();
            handler_(DroppedFilePaths(*drop->mimeData()));
            return true;
        }
        default:
            return false;
    }
}

}  // namespace kora
