// Compiles, checks and maps a large scenario (about 1,900 scenes) through the
// main window on the offscreen platform with the real tools of the program
// folder, and reports for each the longest gap between two passes of the
// event loop: the longest time the window could not react. For comparison it
// also times the same compile by the core alone. It prints figures and never
// fails on time.
//
//   event_loop_gap_bench [SCENES]
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/shift_jis.h"
#include "tests/ui/window_harness.h"
#include "ui/story_map_view.h"
#include "ui/story_map_window.h"

namespace {

using kora::test::WindowHarness;

// The processor time this thread has used. A gap during which the window's
// thread used little of it was spent waiting for a processor the machine
// gave to others, not in the window's own work.
qint64 ThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// A precise timer of one millisecond: between two of its ticks the window's
// thread sleeps, as a window waiting for the person does, so the work's
// threads get the processor as they would in use. The time between two
// ticks is the gap between passes of the event loop (one millisecond when
// the loop is free).
class LoopProbe : public QObject {
  public:
    void Start() {
        since_start_.start();
        since_last_.start();
        cpu_at_last_ = ThreadCpuNs();
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        connect(&timer_, &QTimer::timeout, this, [this] { Pass(); });
        timer_.start();
    }
    void Stop() { timer_.stop(); }
    qint64 LongestGapNs() const { return longest_ns_; }
    long Passes() const { return passes_; }
    qint64 LongestGapEndedMs() const { return longest_ended_ms_; }
    // The most processor time the window's thread used between two passes.
    qint64 LongestBusyNs() const { return longest_busy_ns_; }

  private:
    void Pass() {
        if (since_last_.nsecsElapsed() > longest_ns_) {
            longest_ns_ = since_last_.nsecsElapsed();
            longest_ended_ms_ = since_start_.elapsed();
        }
        // The thread's clock is brought up to date in steps of a few
        // milliseconds here; a stretch cannot be busier than it was long.
        const qint64 cpu = ThreadCpuNs();
        longest_busy_ns_ =
            std::max(longest_busy_ns_, std::min(cpu - cpu_at_last_, since_last_.nsecsElapsed()));
        cpu_at_last_ = cpu;
        since_last_.restart();
        ++passes_;
    }

    QTimer timer_;
    QElapsedTimer since_start_;
    QElapsedTimer since_last_;
    qint64 longest_ns_ = 0;
    qint64 longest_ended_ms_ = 0;
    long passes_ = 0;
    qint64 cpu_at_last_ = 0;
    qint64 longest_busy_ns_ = 0;
};

// Scenes of story text with a jump, a subroutine call and a picture each.
QByteArray GenerateScenario(int scenes) {
    const std::string text =
        "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした"
        "所でニャーニャー泣いていた事だけは記憶している。";
    std::string utf8 = "#define hero 主人公\r\n";
    for (int scene = 1; scene <= scenes; ++scene) {
        const std::string next = std::to_string(scene % scenes + 1);
        utf8 += ":s" + std::to_string(scene) + "\r\n";
        utf8 += "#PICTURE hill.bmp\r\n";
        for (int i = 0; i < 75; ++i) utf8 += text + "\r\n";
        utf8 += "[hero]は言った。\r\n";
        utf8 += "#GOSUB s" + next + "\r\n";
        utf8 += "#JUMP s" + next + "\r\n";
    }
    return QByteArray::fromStdString(*kora::Utf8ToShiftJis(utf8));
}

void Fill(kora::ProjectFields& fields, const QString& source) {
    using kora::TextField;
    fields.SetText(TextField::SourceFile, source.toStdString());
    fields.SetText(TextField::OutputFile, "story.prc");
    fields.SetText(TextField::CreatorId, "ABCD");
    fields.SetText(TextField::ScenarioName, "吾輩は猫である");
    fields.SetText(TextField::Author, "ソラ工房");
    fields.SetText(TextField::CreationDate, "2026/12/12");
    fields.SetText(TextField::PalmName, "吾輩は猫である");
    fields.SetText(TextField::LargeIcon, "icon.bmp");
    fields.SetText(TextField::TitlePicture, "title.bmp");
    fields.SetText(TextField::SmallIcon, "icon_small.bmp");
    // A data build: it needs none of the player's resource files, which a
    // fresh program folder does not hold.
    fields.SetCheck(kora::CheckField::Standalone, kora::kUnchecked);
}

// A fresh source folder for one compile.
QString PrepareSource(const QTemporaryDir& root, const char* name, const QByteArray& scenario) {
    const QString folder = root.filePath(name);
    QDir().mkpath(folder);
    QFile source(folder + "/story.txt");
    if (source.open(QIODevice::WriteOnly)) source.write(scenario);
    for (const char* image : {"icon.bmp", "title.bmp", "icon_small.bmp", "hill.bmp"}) {
        QFile::copy(QString(KORA_EXAMPLE_DIR) + "/" + image, folder + "/" + image);
    }
    return folder + "/story.txt";
}

// The tools report every resource they write on standard output, which they
// share with this program; their chatter is dropped while a compile runs.
class QuietStandardOutput {
  public:
    QuietStandardOutput() : saved_(dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietStandardOutput() {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }

  private:
    int saved_;
};

void PrintMessages(const char* who, const std::vector<std::string>& messages) {
    for (const std::string& message : messages)
        std::printf("  %s said: %s\n", who, message.c_str());
}

struct Gap {
    qint64 elapsed_ms = 0;
    qint64 longest_ns = 0;
    qint64 longest_ended_ms = 0;
    long passes = 0;
    qint64 longest_busy_ns = 0;
};

// Runs a command of the window and the event loop until done() says the
// command has ended, with a probe watching the loop the whole time. A
// command that runs to its end inside the call is measured the same way.
Gap Measure(const std::function<void()>& command, const std::function<bool()>& done) {
    LoopProbe probe;
    probe.Start();
    QElapsedTimer timer;
    timer.start();
    {
        QuietStandardOutput quiet;
        command();
        // Sleeps until the next event (the probe's tick at the latest): a
        // loop that polled would keep the window's thread busy throughout.
        while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // The passes that were due while the command ran are delivered first.
    QCoreApplication::processEvents();
    probe.Stop();
    return {timer.elapsed(), probe.LongestGapNs(), probe.LongestGapEndedMs(), probe.Passes(),
            probe.LongestBusyNs()};
}

void Report(const char* what, const Gap& gap) {
    std::printf(
        "%-10s %6lld ms, %7ld event-loop passes, longest gap %7.1f ms (ended %lld ms in), "
        "longest busy stretch of the window's thread %7.1f ms\n",
        what, static_cast<long long>(gap.elapsed_ms), gap.passes, gap.longest_ns / 1e6,
        static_cast<long long>(gap.longest_ended_ms), gap.longest_busy_ns / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName("kora");
    const int scenes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1890;

    if (!QFile::exists(QString(KORA_PROGRAM_DIR) + "/pilrc") ||
        !QFile::exists(QString(KORA_PROGRAM_DIR) + "/build-prc")) {
        std::fprintf(stderr, "pilrc and build-prc must be built into %s first\n", KORA_PROGRAM_DIR);
        return 1;
    }
    const QString previous_folder = QDir::currentPath();
    QTemporaryDir root;
    const QByteArray scenario = GenerateScenario(scenes);
    std::printf("scenario: %d scenes, %lld bytes of source\n", scenes,
                static_cast<long long>(scenario.size()));

    // The core alone, yielding to nothing.
    qint64 core_ms = 0;
    {
        kora::ProgramState state;
        kora::InMemoryProjectFields fields;
        kora::InMemorySettingsStore store;
        kora::testing::ScriptedUserInterface ui;  // questions answered No
        kora::ProjectCommands commands(state, fields, store, ui);
        kora::CompileCommand compiler(state, fields, ui, KORA_PROGRAM_DIR);
        compiler.SetShellOpener([](const std::string&) { return true; });
        Fill(fields, PrepareSource(root, "core", scenario));
        QElapsedTimer timer;
        timer.start();
        {
            QuietStandardOutput quiet;
            compiler.CompileProject();
        }
        core_ms = timer.elapsed();
        std::printf("core alone:       %6lld ms\n", static_cast<long long>(core_ms));
        PrintMessages("core", ui.messages);
        PrintMessages("core log", ui.log);
        QDir::setCurrent(previous_folder);
    }

    // Through the main window: a compile, a check and a map of the story,
    // each measured from the command until the window shows its end.
    WindowHarness harness;
    harness.session.Start("");
    Fill(harness.Window(), PrepareSource(root, "window", scenario));
    kora::MainWindow& window = harness.Window();
    const auto idle = [&] { return !harness.state.IsBusy; };
    const Gap compile = Measure([&] { window.Command1->click(); }, idle);
    QDir::setCurrent(previous_folder);
    Report("compile", compile);
    PrintMessages("window", harness.ui.messages);
    const Gap check = Measure([&] { window.MENU_CHECK->trigger(); }, idle);
    Report("check", check);
    const Gap map = Measure([&] { window.MENU_STORYMAP->trigger(); },
                            [&] {
                                if (window.StoryMap().IsDrawing()) return false;
                                // The first paint of the map belongs to its showing.
                                window.StoryMap().MapView->viewport()->repaint();
                                return true;
                            });
    Report("story map", map);
    std::printf(
        "goal: a longest gap of at most 16 ms for each (on a loaded machine the gap also holds "
        "the time the window's thread waited for a processor; the busy stretch does not)\n");
    return 0;
}
