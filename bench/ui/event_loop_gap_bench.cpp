// Compiles, checks and maps a large scenario (about 1,900 scenes) through the
// main window on the offscreen platform with the real tools of the program
// folder, and reports for each the longest gap between two passes of the
// event loop: the longest time the window could not react. For comparison it
// also times the same compile by the core alone. It prints figures and never
// fails on time.
//
// The floor is the `cyclictest` command (Debian's rt-tests) at the normal
// scheduling policy, run after each measure for as long: how late a plain
// program that sleeps a millisecond at a time wakes up on this machine at
// that moment. Measures and floors alternate for ROUNDS rounds; the report
// gives the median and worst of each and the median of the pairwise ratios.
//
//   event_loop_gap_bench [SCENES [ROUNDS]]
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// One command of the window measured each round, with its figures.
struct Phase {
    Phase(const char* name, std::function<void()> command, std::function<bool()> done)
        : name(name), command(std::move(command)), done(std::move(done)) {}
    const char* name;
    std::function<void()> command;
    std::function<bool()> done;
    std::vector<double> late_ms, busy_ms, floor_ms;
};

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Worst(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

std::string LoadAverage() {
    QFile load("/proc/loadavg");
    return load.open(QIODevice::ReadOnly) ? load.readLine().toStdString() : "?\n";
}

// How late, at worst, cyclictest's one thread woke from its 1 ms sleeps
// during about `ms` milliseconds; 0 when it could not be run.
double FloorLatenessMs(qint64 ms) {
    QProcess floor;
    floor.start("cyclictest", {"--quiet", "--laptop", "--threads=1", "--interval=1000",
                               "--loops=" + QString::number(std::max<qint64>(ms, 100))});
    if (!floor.waitForFinished(-1)) return 0;
    const QRegularExpressionMatch max =
        QRegularExpression("Max:\\s*(\\d+)").match(QString::fromLocal8Bit(floor.readAll()));
    return max.hasMatch() ? max.captured(1).toDouble() / 1000 : 0;
}

// Zooms the map in and scrolls it down and across a screen's fifth every
// 16 ms for two seconds, then holds it still for half a second while the
// sharp picture of the last sight is painted.
class ScrollThrough {
  public:
    explicit ScrollThrough(kora::StoryMapView& view) : view_(view) {
        timer_.setInterval(16);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Step(); });
    }
    void Start() {
        view_.FitToWindow();
        for (int i = 0; i < 3; ++i) view_.ZoomIn();
        view_.verticalScrollBar()->setValue(0);
        view_.horizontalScrollBar()->setValue(0);
        steps_ = 0;
        timer_.start();
    }
    bool Done() const { return !timer_.isActive(); }

  private:
    static constexpr int kMoves = 125;
    static constexpr int kStill = 30;

    void Step() {
        if (++steps_ >= kMoves + kStill) timer_.stop();
        if (steps_ > kMoves) return;
        QScrollBar& down = *view_.verticalScrollBar();
        QScrollBar& across = *view_.horizontalScrollBar();
        down.setValue(down.value() < down.maximum() ? down.value() + view_.height() / 5 : 0);
        across.setValue(across.value() < across.maximum() ? across.value() + view_.width() / 5 : 0);
    }

    kora::StoryMapView& view_;
    QTimer timer_;
    int steps_ = 0;
};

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
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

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

    // Through the main window: a compile, a check, a map of the story and
    // a scroll through it zoomed in, each measured from the command until
    // the window shows its end, and after each the floor for as long.
    WindowHarness harness;
    harness.session.Start("");
    Fill(harness.Window(), PrepareSource(root, "window", scenario));
    kora::MainWindow& window = harness.Window();
    const auto idle = [&] { return !harness.state.IsBusy; };
    const bool have_floor = !QStandardPaths::findExecutable("cyclictest").isEmpty();
    if (!have_floor) std::printf("cyclictest is not installed (Debian: rt-tests): no floor\n");
    const QString built =
        QFileInfo(window.Text(kora::TextField::SourceFile).c_str()).path() + "/story.prc";
    std::vector<Phase> phases = {
        // Each round builds anew: the question about replacing the last
        // build would be answered No and end the compile early.
        {"compile",
         [&] {
             QFile::remove(built);
             window.Command1->click();
         },
         idle},
        {"check", [&] { window.MENU_CHECK->trigger(); }, idle},
        {"story map", [&] { window.MENU_STORYMAP->trigger(); },
         [&] {
             if (window.StoryMap().IsDrawing()) return false;
             // The first paint of the map belongs to its showing.
             window.StoryMap().MapView->viewport()->repaint();
             return true;
         }},
    };
    // Made once the map phase has opened the map window, whose opening it measures.
    std::optional<ScrollThrough> scroll;
    phases.push_back({"map scroll",
                      [&] {
                          if (!scroll) scroll.emplace(*window.StoryMap().MapView);
                          scroll->Start();
                      },
                      [&] { return scroll->Done(); }});
    for (int round = 1; round <= rounds; ++round) {
        std::printf("round %d of %d, load %s", round, rounds, LoadAverage().c_str());
        for (Phase& phase : phases) {
            const Gap gap = Measure(phase.command, phase.done);
            QDir::setCurrent(previous_folder);
            Report(phase.name, gap);
            phase.late_ms.push_back(gap.longest_ns / 1e6 - 1);
            phase.busy_ms.push_back(gap.longest_busy_ns / 1e6);
            if (!have_floor) continue;
            phase.floor_ms.push_back(FloorLatenessMs(gap.elapsed_ms));
            std::printf("%-10s floor: cyclictest for as long, latest wake-up %7.1f ms late\n", "",
                        phase.floor_ms.back());
        }
        PrintMessages("window", harness.ui.messages);
        harness.ui.messages.clear();
    }

    std::printf(
        "\nlateness = longest gap less the probe's 1 ms tick, median and worst of %d rounds; "
        "ratio = median of the rounds' lateness / floor\n",
        rounds);
    for (Phase& phase : phases) {
        std::vector<double> ratios;
        for (size_t i = 0; i < phase.floor_ms.size(); ++i)
            ratios.push_back(phase.late_ms[i] / std::max(phase.floor_ms[i], 0.001));
        std::printf("%-10s lateness %7.1f ms (worst %7.1f), busy %6.1f ms (worst %6.1f)",
                    phase.name, Median(phase.late_ms), Worst(phase.late_ms), Median(phase.busy_ms),
                    Worst(phase.busy_ms));
        if (!ratios.empty())
            std::printf(", floor %7.1f ms (worst %7.1f), ratio %5.2f", Median(phase.floor_ms),
                        Worst(phase.floor_ms), Median(ratios));
        std::printf("\n");
    }
    std::printf(
        "goal: a longest gap of at most 16 ms for each; the floor is how late a plain program "
        "that only sleeps 1 ms at a time wakes on this machine meanwhile (a lateness the window "
        "cannot beat)\n");
    return 0;
}
