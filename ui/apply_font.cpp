#include "ui/apply_font.h"

#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace kora {

namespace {

// The controls are the widgets that carry an object name of our own; the toolkit's own
// parts (scroll bars, viewports, menus) are no controls of the window, and
// the controls of a dialog the window owns belong to the dialog.
bool IsControlOf(const QWidget& widget, const QWidget& window) {
    if (widget.window() != &window) return false;
    const QString name = widget.objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) return false;
    return qobject_cast<const QMenuBar*>(&widget) == nullptr &&
           qobject_cast<const QMenu*>(&widget) == nullptr;
}

}  // namespace

void ApplyFontToControls(QWidget& window, const std::string& font_name) {
    const QString family = QString::fromStdString(font_name);
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!IsControlOf(*control, window)) continue;
        QFont font = control->font();
        font.setFamily(family);
        control->setFont(font);
    }
}

}  // namespace kora
