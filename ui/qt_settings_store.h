#pragma once

#include <QSettings>
#include <QString>
#include <string>

#include "project/settings_store.h"

namespace kora {

// Where a settings store keeps an application's settings: the application
// name between a prefix and a suffix, in a QSettings format.
struct SettingsLocation {
    QString prefix;
    QString suffix;
    QSettings::Format format;
};

// The current user's own place for settings on this system. Each system has
// its own file for it, chosen by CMake.
SettingsLocation UserSettingsLocation();

// The per-user settings store: the settings of one application in one place,
// a group per section.
class QtSettingsStore : public SettingsStore {
  public:
    QtSettingsStore();                                // the current user's place
    explicit QtSettingsStore(const QString& folder);  // one INI file per application there

    std::string Read(const std::string& application, const std::string& section,
                     const std::string& key, const std::string& fallback) const override;
    void Write(const std::string& application, const std::string& section, const std::string& key,
               const std::string& value) override;

    // The INI file or registry key that holds the application's settings.
    QString StorePath(const std::string& application) const;
    QSettings::Format Format() const { return location_.format; }

  private:
    SettingsLocation location_;
};

}  // namespace kora
