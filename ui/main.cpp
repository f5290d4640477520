#include <QApplication>
#include <QTimer>
#include <cstring>
#include <iostream>

#include "platform/quit_signals.h"
#include "project/program_state.h"
#include "ui/event_loop_yield.h"
#include "ui/qt_settings_store.h"
#include "ui/session.h"
#include "ui/system_translations.h"
#include "ui/translation_window_host.h"
#include "ui/window_user_interface.h"
#include "ui/worker_commands.h"
#include "version.h"

namespace {

constexpr const char* kHelp = R"(Usage: kora [PROJECT]

Opens the scenario compiler's window: a scenario source, its names, icons and
title picture, and the Compile button that turns them into a PRC file for the
scenario player. PROJECT is a project file (SOURCE.krv) to open, with or
without quotes around it; without it the last project comes back. Every
argument after the program's name is one path, spaces included.

  --help     show this help and exit
  --version  show the version and exit

The command line korac builds, checks and draws projects without the window;
korac paths lists where the player's resource files (*.grc) are looked for.
)";

}  // namespace

int main(int argc, char** argv) {
    // Answered before the window system is reached, so that they work
    // without a display.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::cout << kHelp;
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << kora::VersionMessage() << "\n";
        return 0;
    }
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
    // SIGTERM, SIGINT or SIGHUP: a running compile sees the stop at its next
    // source line or tool poll, ends its tool and cleans up, without further
    // questions; the program quits once it has (the session waits for it).
    kora::CatchQuitSignals();
    QTimer stop_signal_watch;
    QObject::connect(&stop_signal_watch, &QTimer::timeout, [&session] {
        if (const int signal_number = kora::QuitSignalCaught()) {
            session.Window().Work().StopForQuit();
            QCoreApplication::exit(128 + signal_number);
        }
    });
    stop_signal_watch.start(100);
    return application.exec();
}
