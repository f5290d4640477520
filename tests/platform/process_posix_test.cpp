// Starting a program on POSIX: no shell between us and it, both output
// streams collected, a stop that asks before it ends the program.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "platform/process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_platform.h"

namespace kora::testing {
namespace {

// The fourth argument is polled while the program runs; returning true keeps it running, as the
// stop test below shows.
TEST(Processes, ProgramThatCannotStartIsAnError) {
    TempFolder folder;
    const RunStatus status =
        RunAndWait(folder.Path("missing-tool"), {"missing-tool"}, "", [] { return true; });
    EXPECT_EQ(status.result, RunResult::kCouldNotStart);
    // The reason is the system's text for the failed start (ENOENT).
    EXPECT_EQ(status.reason, "No such file or directory");
}

TEST(Processes, ArgumentsArriveAsGivenWithoutAShell) {
    TempFolder folder;
    const RunStatus status = RunAndWait(
        "/bin/sh",
        {"sh", "-c", "printf '%s|' \"$@\" > \"$0\"", folder.Path("out"), "a b", "\"", "$HOME;x"},
        "", [] { return true; });
    EXPECT_EQ(status.result, RunResult::kFinished);
    EXPECT_EQ(ReadFile(folder.Path("out")), "a b|\"|$HOME;x|");
}

TEST(Processes, BothOutputStreamsAreCollectedWhateverTheirSizeAndNoFileIsLeft) {
    struct Case {
        const char* script;
        int exit_code;
        std::string output;
    };
    const Case cases[] = {
        {"printf 'out\\n'; printf 'err\\n' >&2; printf 'out again'; exit 3", 3,
         "out\nerr\nout again"},
        // Far more than a pipe holds: a tool whose output nobody read would
        // stop here for good.
        {"head -c 1048576 /dev/zero | tr '\\000' e >&2", 0, std::string(1048576, 'e')},
    };
    for (const Case& c : cases) {
        TempFolder temporary;
        // The temporary-folder variable points at a fresh folder, which must be empty afterwards,
        // so collecting the output leaves no file behind.
        const EnvironmentGuard temporary_folder(kTemporaryFolderVariable, temporary.Path());
        const RunStatus status =
            RunAndWait("/bin/sh", {"sh", "-c", c.script}, "", [] { return true; });
        EXPECT_EQ(status.result, RunResult::kFinished) << c.script;
        EXPECT_EQ(status.exit_code, c.exit_code) << c.script;
        // Both streams go into one output in the order they were written; only the size is
        // printed, since the second case is 1 MiB.
        EXPECT_TRUE(status.output == c.output) << c.script << ": " << status.output.size();
        EXPECT_TRUE(FolderContents(temporary.Path()).empty()) << c.script;
    }
}

TEST(Processes, WithoutATemporaryFolderTheProgramStillRuns) {
    TempFolder folder;
    // The variable names a folder that does not exist, and the program must still start and report
    // its exit code.
    const EnvironmentGuard temporary_folder(kTemporaryFolderVariable, folder.Path("missing"));
    const RunStatus status = RunAndWait("/bin/sh", {"sh", "-c", "exit 3"}, "", [] { return true; });
    EXPECT_EQ(status.result, RunResult::kFinished);
    EXPECT_EQ(status.exit_code, 3);
    EXPECT_EQ(status.output, "");
}

TEST(Processes, StopAsksTheProgramToEndAndEndsOneThatDoesNot) {
    TempFolder folder;
    // One program removes its file when asked to end; the other ignores the
    // request and is ended after the grace period.
    WriteFile(folder.Path("staged"), "");
    const char* tidy = "trap 'rm staged; exit 143' TERM; while :; do sleep 0.01; done";
    int polls = 0;
    RunStatus status =
        RunAndWait("/bin/sh", {"sh", "-c", tidy}, folder.Path(), [&] { return ++polls < 20; });
    EXPECT_EQ(status.result, RunResult::kStopped);
    EXPECT_EQ(status.exit_code, 143);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("staged")));

    polls = 0;
    // This program ignores TERM, so only the kill after the grace period ends it; its code is
    // reported as 128 + SIGKILL.
    status = RunAndWait("/bin/sh", {"sh", "-c", "trap '' TERM; while :; do sleep 0.01; done"}, "",
                        [&] { return ++polls < 20; });
    EXPECT_EQ(status.result, RunResult::kStopped);
    EXPECT_EQ(status.exit_code, 128 + SIGKILL);
}

TEST(Processes, ProgramRunsInTheFolderItIsGiven) {
    TempFolder folder;
    const RunStatus status =
        RunAndWait("/bin/sh", {"sh", "-c", "pwd -P"}, folder.Path(), [] { return true; });
    // pwd -P resolves links, so it is compared against the canonical form of the folder.
    EXPECT_EQ(status.output, std::filesystem::canonical(folder.Path()).string() + "\n");
}

}  // namespace
}  // namespace kora::testing
