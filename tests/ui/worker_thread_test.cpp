// The window's compile and check on a worker thread, without the windows:
// the reports reach this thread in their order, a stop reaches the tool and
// the translation, and a program that is ending shows nothing more.
#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "compile/compile_messages.h"
#include "tests/compile/tool_run_fixture.h"
#include "ui/worker_commands.h"

namespace kora::testing {
namespace {

class WorkerThreadTest : public ToolRunTest {
  protected:
    void SetUp() override {
        ToolRunTest::SetUp();
        compiler_.SetShellOpener([](const std::string&) { return true; });
        QObject::connect(&work_, &WorkerCommands::StageStarted, [this](CompileStage stage) {
            stages_.push_back(stage);
            on_window_thread_ = on_window_thread_ && OnThisThread();
        });
        ui_.on_answer = [this](const std::string&, bool) {
            on_window_thread_ = on_window_thread_ && OnThisThread();
        };
    }

    // A story of 100,000 lines: a translation that would not be over at once.
    void WriteLongStory() {
        std::string scenario;
        for (int scene = 0; scene < 2000; ++scene) {
            scenario += ":s" + std::to_string(scene) + "\r\n";
            for (int line = 0; line < 50; ++line) scenario += "坂の上に古い家があった。\r\n";
        }
        WriteFile(novel_ + "story.txt", *Utf8ToShiftJis(scenario));
    }

    static bool OnThisThread() { return QThread::currentThread() == qApp->thread(); }

    // Runs this thread's event loop until `done` holds; false when it does
    // not within a minute (a hang, not a measure of speed).
    static bool LoopUntil(const std::function<bool()>& done) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!done()) {
            if (std::chrono::steady_clock::now() > give_up) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    CompileCommand compiler_{state_, fields_, ui_, ProgramFolder()};
    WorkerCommands work_{state_, compiler_, ui_};
    std::vector<CompileStage> stages_;
    bool on_window_thread_ = true;
};

TEST_F(WorkerThreadTest, CompileReportsOnThisThreadInTheirOrderWhileItsLoopRuns) {
    ui_.answers = {false};  // no installation
    long loop_passes_during_compile = 0;
    ASSERT_TRUE(work_.StartCompile());
    EXPECT_TRUE(state_.IsBusy);
    EXPECT_TRUE(work_.CompileRunning());
    ASSERT_TRUE(LoopUntil([&] {
        if (state_.IsBusy) ++loop_passes_during_compile;
        return !work_.Running();
    }));

    EXPECT_GT(loop_passes_during_compile, 0);
    EXPECT_FALSE(state_.IsBusy);
    EXPECT_EQ(compiler_.LastResult().outcome, CompileOutcome::kBuilt);
    EXPECT_EQ(stages_, (std::vector<CompileStage>{
                           CompileStage::kTranslation, CompileStage::kPictureCheck,
                           CompileStage::kResourceCompiler, CompileStage::kPrcBuilder}));
    EXPECT_EQ(ui_.events,
              (std::vector<std::string>{
                  "translation window: " + novel_ + "story.txt", "translation window hidden",
                  std::string("message: ") + kCompletedMessage,
                  "question: " + std::string(QuestionText(Question::kInstall))}));
    EXPECT_TRUE(on_window_thread_);
    EXPECT_EQ(state_.CurrentProject, novel_ + "story.txt");
    EXPECT_TRUE(WorkFoldersLeft().empty());
}

TEST_F(WorkerThreadTest, SecondCompileAndCheckAreRefusedWhileOneRuns) {
    SetEnvironment("KORA_FAKE_TOOL_MODE", "pilrc-hangs");
    ASSERT_TRUE(work_.StartCompile());
    EXPECT_FALSE(work_.StartCompile());
    EXPECT_FALSE(work_.StartCheck(fields_, [](const CheckReport&) {}));
    EXPECT_EQ(ui_.beeps, 2);
    work_.Stop();
    work_.WaitUntilIdle();
    EXPECT_FALSE(state_.IsBusy);
}

TEST_F(WorkerThreadTest, StopEndsTheRunningToolAndCleansUp) {
    SetEnvironment("KORA_FAKE_TOOL_MODE", "pilrc-hangs");
    ASSERT_TRUE(work_.StartCompile());
    ASSERT_TRUE(LoopUntil([&] { return !ToolStarts().empty(); }));
    work_.Stop();
    work_.WaitUntilIdle();

    EXPECT_EQ(compiler_.LastResult().outcome, CompileOutcome::kInterrupted);
    EXPECT_EQ(stages_.back(), CompileStage::kResourceCompiler);
    EXPECT_FALSE(FileExists(novel_ + "story.prc"));
    EXPECT_TRUE(WorkFoldersLeft().empty());
    EXPECT_FALSE(state_.IsBusy);
}

TEST_F(WorkerThreadTest, StopReachesTheTranslation) {
    WriteLongStory();
    // Given before the worker reaches the translation, which polls it per
    // line: nothing before the translation waits for a stop.
    ASSERT_TRUE(work_.StartCompile());
    work_.Stop();
    work_.WaitUntilIdle();

    EXPECT_EQ(compiler_.LastResult().outcome, CompileOutcome::kCancelled);
    EXPECT_EQ(stages_, std::vector<CompileStage>{CompileStage::kTranslation});
    EXPECT_EQ(ui_.messages, std::vector<std::string>{kCancelledMessage});
    EXPECT_TRUE(ToolStarts().empty());
    EXPECT_TRUE(WorkFoldersLeft().empty());
}

TEST_F(WorkerThreadTest, ProgramThatEndsShowsNothing) {
    WriteLongStory();
    ASSERT_TRUE(work_.StartCompile());
    work_.StopForQuit();
    work_.WaitUntilIdle();

    EXPECT_EQ(compiler_.LastResult().outcome, CompileOutcome::kCancelled);
    EXPECT_TRUE(ui_.messages.empty());  // the cancelled message is not shown
    EXPECT_FALSE(state_.IsBusy);
}

TEST_F(WorkerThreadTest, CheckReportsOnThisThread) {
    WriteFile(novel_ + "story.txt", *Utf8ToShiftJis(":始まり\r\n#JUMP どこにもない\r\n"));
    std::vector<CheckReport> reports;
    ASSERT_TRUE(work_.StartCheck(fields_, [&](const CheckReport& report) {
        on_window_thread_ = on_window_thread_ && OnThisThread();
        reports.push_back(report);
    }));
    EXPECT_TRUE(state_.IsBusy);
    // The fields are read when the check starts; a later edit is not seen.
    fields_.SetText(TextField::Author, "");
    work_.WaitUntilIdle();

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Errors(), 1);
    EXPECT_TRUE(on_window_thread_);
    EXPECT_FALSE(state_.IsBusy);
}

#if defined(__linux__)
// The niceness of a thread or process, read from its stat line.
int NicenessOf(const std::string& stat_path) {
    std::ifstream stat(stat_path);
    std::string line;
    std::getline(stat, line);
    // The fields after the name in parentheses, the 19th of the line being the niceness.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 19; ++i) fields >> field;
    return std::stoi(field);
}

// The work and the tools it starts yield the processor to this thread.
TEST_F(WorkerThreadTest, WorkAndItsToolsRunBelowThisThread) {
    SetEnvironment("KORA_FAKE_TOOL_MODE", "pilrc-hangs");
    ASSERT_TRUE(work_.StartCompile());
    ASSERT_TRUE(LoopUntil([&] { return !ToolStarts().empty(); }));

    const int ours = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    int tools = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream children(task.path() / "children");
        int child = 0;
        while (children >> child) {
            EXPECT_GT(NicenessOf(task.path() / "stat"), ours);
            EXPECT_GT(NicenessOf("/proc/" + std::to_string(child) + "/stat"), ours);
            ++tools;
        }
    }
    EXPECT_EQ(tools, 1);
    work_.Stop();
    work_.WaitUntilIdle();
}
#endif

}  // namespace
}  // namespace kora::testing

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
