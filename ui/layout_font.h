#pragma once

#include <QFont>

#include "project/settings_store.h"

namespace kora {

// The face the labels, buttons and the font sample were laid out with. Only its
// name is ever replaced by the interface font; the size stays.
inline QFont LayoutFont() {
    QFont font(QString::fromUtf8(kDefaultFont));
    font.setPointSize(9);
    return font;
}

}  // namespace kora
