#pragma once

#include <QString>
#include <string>

#include "settings_store.h"

namespace kora {

// The per-user settings store: one INI file per application name in the
// user's configuration folder, a group per section.
class QtSettingsStore : public SettingsStore {
  public:
    QtSettingsStore();  // the user's configuration folder
    explicit QtSettingsStore(QString folder);

    std::string Read(const std::string& application, const std::string& section,
                     const std::string& key, const std::string& fallback) const override;
    void Write(const std::string& application, const std::string& section, const std::string& key,
               const std::string& value) override;

    QString FilePath(const std::string& application) const;

  private:
    QString folder_;
};

}  // namespace kora
