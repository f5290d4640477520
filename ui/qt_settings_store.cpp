#include "qt_settings_store.h"

#include <QSettings>
#include <QStandardPaths>

namespace kora {

namespace {

QString Key(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + '/' + QString::fromStdString(key);
}

}  // namespace

QtSettingsStore::QtSettingsStore()
    : QtSettingsStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) {}

QtSettingsStore::QtSettingsStore(QString folder) : folder_(std::move(folder)) {}

QString QtSettingsStore::FilePath(const std::string& application) const {
    return folder_ + '/' + QString::fromStdString(application) + ".ini";
}

std::string QtSettingsStore::Read(const std::string& application, const std::string& section,
                                  const std::string& key, const std::string& fallback) const {
    QSettings settings(FilePath(application), QSettings::IniFormat);
    const QVariant value = settings.value(Key(section, key));
    return value.isValid() ? value.toString().toStdString() : fallback;
}

void QtSettingsStore::Write(const std::string& application, const std::string& section,
                            const std::string& key, const std::string& value) {
    QSettings settings(FilePath(application), QSettings::IniFormat);
    settings.setValue(Key(section, key), QString::fromStdString(value));
}

}  // namespace kora
