#include <QApplication>
#include <QTimer>

#include "event_loop_yield.h"
#include "program_state.h"
#include "qt_settings_store.h"
#include "quit_signals.h"
#include "session.h"
#include "system_translations.h"
#include "translation_window_host.h"
#include "window_user_interface.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName("kora");
    kora::InstallSystemTranslations(application);

    kora::ProgramState state;
    kora::EventLoopYield yield;
    kora::TranslationWindowHost translation(state, yield);
    kora::WindowUserInterface ui(translation, yield);
    kora::QtSettingsStore store;
    kora::Session session(state, store, ui, translation,
                          QCoreApplication::applicationDirPath().toStdString());
    ui.SetParentWindow(&session.Window());
    // The close steps have run; every window goes, and no handler after them.
    session.Window().SetProgramEnd([] { QCoreApplication::exit(0); });
    session.Start(kora::ArgumentText(QCoreApplication::arguments()));
    // SIGTERM, SIGINT or SIGHUP: a running compile sees the stop, ends its tool and
    // cleans up; the program quits once it has.
    kora::CatchQuitSignals();
    QTimer stop_signal_watch;
    QObject::connect(&stop_signal_watch, &QTimer::timeout, [] {
        if (const int signal_number = kora::QuitSignalCaught()) {
            QCoreApplication::exit(128 + signal_number);
        }
    });
    stop_signal_watch.start(100);
    return application.exec();
}
