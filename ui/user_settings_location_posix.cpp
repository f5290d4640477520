#include <QStandardPaths>

#include "ui/qt_settings_store.h"

namespace kora {

// An INI file per application in the user's configuration folder (usually
// ~/.config), where other desktop programs keep theirs.
SettingsLocation UserSettingsLocation() {
    return {QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/', ".ini",
            QSettings::IniFormat};
}

}  // namespace kora
