#include "apply_font.h"

#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace kora {

namespace {

// The controls are the widgets that carry a designed name; the toolkit's own
// parts (scroll bars, viewports, menus) are no controls of the window.
bool IsControl(const QWidget& widget) {
    const QString name = widget.objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) return false;
    return qobject_cast<const QMenuBar*>(&widget) == nullptr &&
           qobject_cast<const QMenu*>(&widget) == nullptr;
}

}  // namespace

void ApplyFontToControls(QWidget& window, const std::string& font_name) {
    const QString family = QString::fromStdString(font_name);
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!IsControl(*control)) continue;
        QFont font = control->font();
        font.setFamily(family);
        control->setFont(font);
    }
}

}  // namespace kora
