/*
 * Loads Qt's qtbase catalogue for the locale from Qt's translations path and installs it; on a
 * failed load the translator is deleted rather than left parented to the application.
 */
#include "ui/system_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kora {

QTranslator* InstallSystemTranslations(QCoreApplication& application, const QLocale& locale) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(locale, "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

}  // namespace kora
