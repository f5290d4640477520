/*
 * Runs two compiles at the same time on one Compiler, each on its own thread with its own
 * RecordingObserver, once for two folders and once for two sources in one folder. Both requests
 * start from one captured request; the second is pointed at its own source and output. Each run
 * must build, report its four stages in order, and log only its own lines, and both outputs must
 * hold the fake build-prc's content.
 */
#include <filesystem>
#include <thread>

#include "compile/compile_command.h"
#include "compile/compile_messages.h"
#include "tests/compile/tool_run_fixture.h"

namespace kora::testing {
namespace {

// What one compile reported, kept apart from every other compile's.
class RecordingObserver : public CompileObserver {
  public:
    void StageStarted(CompileStage stage) override { stages.push_back(stage); }
    void LogLine(const std::string& line) override { log.push_back(line); }
    void Message(const std::string& text) override { messages.push_back(text); }

    std::vector<CompileStage> stages;
    std::vector<std::string> log;
    std::vector<std::string> messages;
};

// Two compiles of one Compiler at once, each on its own thread: of two
// folders, and of one folder, where the second waits for the first's lock.
TEST_F(ToolRunTest, TwoCompilesRunAtOnceOnTwoThreads) {
    const std::string other = root_.Path("other") + kPathSeparator;
    std::filesystem::create_directories(other);
    WriteScenario(other);
    WriteFile(novel_ + "second.txt", *Utf8ToShiftJis(":二番目\r\nまた会えた。\r\n"));
    struct Case {
        const char* name;
        std::string second_source;
        std::string second_output;
    };
    const Case cases[] = {
        {"two folders", other + "story.txt", other + "story.prc"},
        {"one folder", novel_ + "second.txt", novel_ + "second.prc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(novel_ + "story.prc");
        std::filesystem::remove(c.second_output);
        CompileRequest first = CaptureCompileRequest(state_, fields_, ProgramFolder());
        CompileRequest second = first;
        second.source = c.second_source;
        second.output = c.second_output;
        second.output_field = FileNamePart(c.second_output);
        // Clears the project bytes copied from the first request, which belonged to the first
        // source.
        second.project_bytes.reset();
        for (CompileRequest* request : {&first, &second}) {
            request->install = false;
            // Set to -1 on both; in the one-folder case both runs are still expected to build, the
            // second after the first's lock.
            request->folder_wait_milliseconds = -1;
        }
        // Run is callable on a const Compiler, so both threads use the one object without either
        // changing it.
        const Compiler compiler;
        RecordingObserver observers[2];
        CompileResult results[2];
        std::thread other_thread(
            [&] { results[1] = compiler.Run(second, observers[1], StopToken()); });
        results[0] = compiler.Run(first, observers[0], StopToken());
        // Joined before the checks, so results[1] and observers[1] are complete when read.
        other_thread.join();

        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(results[i].outcome, CompileOutcome::kBuilt) << i;
            EXPECT_EQ(results[i].tool_command_lines.size(), 2u) << i;
            EXPECT_EQ(observers[i].stages,
                      (std::vector<CompileStage>{
                          CompileStage::kTranslation, CompileStage::kPictureCheck,
                          CompileStage::kResourceCompiler, CompileStage::kPrcBuilder}));
            // Each observer's lines equal its own run's result lines, so neither run's log reached
            // the other's observer.
            EXPECT_EQ(observers[i].log, results[i].log_lines) << i;
            EXPECT_EQ(observers[i].messages, std::vector<std::string>{kCompletedMessage}) << i;
        }
        EXPECT_EQ(results[0].prc_path, novel_ + "story.prc");
        EXPECT_EQ(results[1].prc_path, c.second_output);
        EXPECT_EQ(ReadFile(novel_ + "story.prc"), "PRC y1.grc y2.grc Tbmp0001.bin tSTR03e8.bin");
        EXPECT_EQ(ReadFile(c.second_output), "PRC y1.grc y2.grc Tbmp0001.bin tSTR03e8.bin");
        EXPECT_TRUE(WorkFoldersLeft().empty());
    }
}

}  // namespace
}  // namespace kora::testing
