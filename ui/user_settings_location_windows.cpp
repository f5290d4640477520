#include "ui/qt_settings_store.h"

namespace kora {

// A registry key per application under the current user's software key, the
// place Windows programs keep per-user settings.
SettingsLocation UserSettingsLocation() {
    return {"HKEY_CURRENT_USER\\Software\\", "", QSettings::NativeFormat};
}

}  // namespace kora
