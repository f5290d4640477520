#pragma once

#include <QLocale>

class QCoreApplication;
class QTranslator;

namespace kora {

// Installs Qt's own translations for the locale (qtbase: the buttons of
// message boxes and dialogs), from the folder Qt was installed with, so that
// a Japanese desktop shows はい and いいえ. The translator belongs to the
// application; nullptr when the locale has none there, and the texts then
// stay English.
QTranslator* InstallSystemTranslations(QCoreApplication& application,
                                       const QLocale& locale = QLocale::system());

}  // namespace kora
