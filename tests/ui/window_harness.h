#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/shift_jis.h"
#include "project/program_state.h"
#include "project/settings_store.h"
#include "project/user_interface.h"
#include "tests/support/scripted_user_interface.h"
#include "ui/event_loop_yield.h"
#include "ui/main_window.h"
#include "ui/session.h"
#include "ui/translation_window_host.h"
#include "ui/worker_commands.h"

namespace kora::test {

// The scripted person with the real translation window behind it.
class ScriptedUserInterface : public testing::ScriptedUserInterface {
  public:
    explicit ScriptedUserInterface(TranslationWindowHost& translation)
        : translation_(translation) {}

    void Yield() override {
        translation_.Yield();
        testing::ScriptedUserInterface::Yield();
    }
    bool StopRequested() override { return translation_.StopWasRequested(); }
    void ShowTranslationWindow(const std::string& source_path) override {
        testing::ScriptedUserInterface::ShowTranslationWindow(source_path);
        translation_.Show(source_path);
    }
    TranslatorHost& TranslationLog() override { return translation_; }

  private:
    TranslationWindowHost& translation_;
};

// The program as main() puts it together, with an in-memory store and the
// scripted person.
struct WindowHarness {
    explicit WindowHarness(std::string program_folder = KORA_PROGRAM_DIR)
        : session(state, store, ui, translation, std::move(program_folder)) {
        session.Window().SetProgramEnd([this] { program_ended = true; });
        session.CompileCommand().SetShellOpener([this](const std::string& path) {
            opened.push_back(path);
            return true;
        });
    }

    MainWindow& Window() { return session.Window(); }
    // Runs the event loop until the compile or check the window started on
    // its worker thread has ended.
    void WaitForWork() { session.Window().Work().WaitUntilIdle(); }
    template <typename Widget>
    Widget* Find(const char* name) {
        return Window().findChild<Widget*>(QString::fromLatin1(name));
    }
    std::string Stored(const char* key) const {
        return store.Read(kSettingsApplication, kSettingsSection, key, "<missing>");
    }

    ProgramState state;
    EventLoopYield yield;
    TranslationWindowHost translation{state, yield};
    ScriptedUserInterface ui{translation};
    InMemorySettingsStore store;
    Session session;
    bool program_ended = false;
    std::vector<std::string> opened;
};

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

// Writes the scenario (given in UTF-8) as the Shift-JIS file `source`, with
// the example's icons and title picture beside it.
inline void WriteStory(const QString& source, const QByteArray& scenario_utf8) {
    WriteFile(source, QByteArray::fromStdString(*Utf8ToShiftJis(scenario_utf8.toStdString())));
    const QString folder = source.left(source.lastIndexOf('/') + 1);
    for (const char* image : {"icon.bmp", "title.bmp", "icon_small.bmp"}) {
        QFile::copy(QString(KORA_EXAMPLE_DIR) + "/" + image, folder + image);
    }
}

// Fills the main window's fields with a complete project of `source`, as
// WriteStory leaves it.
inline void FillProject(MainWindow& window, const QString& source) {
    window.Text1->setText(source);
    window.Text2->setText("story.prc");
    window.Text3->setText("ABCD");
    window.Text4->setText(QString::fromUtf8("丘の上の家"));
    window.Text5->setText(QString::fromUtf8("ソラ工房"));
    window.Text6->setText("2026/12/12");
    window.Text7->setText(QString::fromUtf8("丘の上の家"));
    window.Text8->setText("icon.bmp");
    window.Text9->setText("title.bmp");
    window.Text10->setText("icon_small.bmp");
}

// Drops the given files on a widget the way the window system delivers them.
inline void DropFiles(QWidget& target, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls.push_back(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    const QPoint at(4, 4);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
}

// Runs a step once a window of the given name is shown, from the event loop
// of its modal exec, so a test can answer a modal dialog without timers.
class WhenShown : public QObject {
  public:
    WhenShown(const char* object_name, std::function<void(QWidget&)> step)
        : name_(QString::fromLatin1(object_name)), step_(std::move(step)) {
        qApp->installEventFilter(this);
    }
    bool Ran() const { return ran_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == name_ && !ran_) {
            ran_ = true;
            auto* widget = static_cast<QWidget*>(watched);
            QMetaObject::invokeMethod(
                this, [this, widget] { step_(*widget); }, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    QString name_;
    std::function<void(QWidget&)> step_;
    bool ran_ = false;
};

}  // namespace kora::test
