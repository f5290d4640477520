/*
 * Reads and writes string settings through QSettings, one store per application, located by prefix
 * + application + suffix. Each section becomes a key group.
 */
#include "ui/qt_settings_store.h"

namespace kora {

namespace {

// "section/key", which QSettings takes as a group and a key.
QString Key(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + '/' + QString::fromStdString(key);
}

}  // namespace

QtSettingsStore::QtSettingsStore() : location_(UserSettingsLocation()) {}

QtSettingsStore::QtSettingsStore(const QString& folder)
    : location_{folder + '/', ".ini", QSettings::IniFormat} {}

QString QtSettingsStore::StorePath(const std::string& application) const {
    return location_.prefix + QString::fromStdString(application) + location_.suffix;
}

std::string QtSettingsStore::Read(const std::string& application, const std::string& section,
                                  const std::string& key, const std::string& fallback) const {
    // A new QSettings object is made on every call, opened by the application's path.
    QSettings settings(StorePath(application), location_.format);
    const QVariant value = settings.value(Key(section, key));
    // Only an absent key gives the fallback; a stored empty string comes back empty.
    return value.isValid() ? value.toString().toStdString() : fallback;
}

void QtSettingsStore::Write(const std::string& application, const std::string& section,
                            const std::string& key, const std::string& value) {
    QSettings settings(StorePath(application), location_.format);
    settings.setValue(Key(section, key), QString::fromStdString(value));
}

}  // namespace kora
