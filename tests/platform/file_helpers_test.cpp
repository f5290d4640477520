#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "../support/temp_folder.h"
#include "file_helpers.h"
#include "process.h"

namespace kora::testing {
namespace {

const YieldFunction kNoYield = [] {};

TEST(PathParts, SplitAtTheLastSlash) {
    struct Case {
        std::string path, directory, file;
    };
    const Case cases[] = {
        {"/dir/file.txt", "/dir/", "file.txt"},
        {"/dir/", "/dir/", ""},
        {"/file.txt", "/", "file.txt"},
        {"file.txt", "", "file.txt"},
        {"", "", ""},
        // A backslash is an ordinary character of a name here.
        {"C:\\dir\\file.txt", "", "C:\\dir\\file.txt"},
        {"/a\\b/c\\d", "/a\\b/", "c\\d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectoryPart(c.path), c.directory) << c.path;
        EXPECT_EQ(FileNamePart(c.path), c.file) << c.path;
    }
}

TEST(Wildcards, MatchWithoutRegardToLetterCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.grc", "a.grc", true},
        {"*.grc", "A.GRC", true},
        {"*.grc", "a.grc.old", false},
        {"*.bin", ".bin", true},
        {"*.bin", "abin", false},
        {"?.bin", "ab.bin", false},
        {"a*b*c", "aXbYbZc", true},
        {"*.grc", "読み.GRC", true},
        {"story.txt.RCP", "story.txt.rcp", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WildcardMatches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
    }
}

TEST(Listing, OrdinaryVisibleFilesInNameOrder) {
    TempFolder folder;
    for (const char* name : {"b.grc", "a.GRC", ".hidden.grc", "c.bin"}) {
        WriteFile(folder.Path(name), name);
    }
    std::filesystem::create_directory(folder.Path("folder.grc"));

    EXPECT_EQ(QuotedFileList(folder.Path("*.grc"), kNoYield), "\"a.GRC\" \"b.grc\" ");
    EXPECT_EQ(QuotedFileList(folder.Path("*.prc"), kNoYield), "");
    EXPECT_EQ(QuotedFileList(folder.Path("missing/*.grc"), kNoYield), "");
}

TEST(Listing, CopyAndDeleteYieldAfterEachFile) {
    TempFolder from, to;
    WriteFile(from.Path("a.grc"), "A");
    WriteFile(from.Path("b.grc"), "B");
    WriteFile(to.Path("a.grc"), "old");
    int yields = 0;

    ASSERT_TRUE(CopyMatchingFiles(from.Path("*.grc"), to.Path(), [&] { ++yields; }));
    EXPECT_EQ(FolderContents(to.Path()),
              (std::map<std::string, std::string>{{"a.grc", "A"}, {"b.grc", "B"}}));
    ASSERT_TRUE(DeleteMatchingFiles(to.Path("*.GRC"), [&] { ++yields; }));
    EXPECT_TRUE(FolderContents(to.Path()).empty());
    EXPECT_EQ(yields, 4);
    EXPECT_TRUE(CopyMatchingFiles(from.Path("*.none"), to.Path(), kNoYield));
}

TEST(Listing, CopyStopsAtTheFirstFailureAndNamesIt) {
    TempFolder from, to;
    WriteFile(from.Path("a.grc"), "A");
    WriteFile(from.Path("b.grc"), "B");
    std::filesystem::create_directories(to.Path("a.grc/inside"));

    const FileStatus copied = CopyMatchingFiles(from.Path("*.grc"), to.Path(), kNoYield);

    EXPECT_FALSE(copied);
    EXPECT_EQ(copied.failure.path, to.Path("a.grc"));
    EXPECT_FALSE(std::filesystem::exists(to.Path("b.grc")));
}

TEST(Files, ExistsOnlyForFiles) {
    TempFolder folder;
    WriteFile(folder.Path("f"), "");
    EXPECT_TRUE(FileExists(folder.Path("f")));
    EXPECT_FALSE(FileExists(folder.Path("missing")));
    EXPECT_FALSE(FileExists(folder.Path()));
    EXPECT_FALSE(FileExists(""));
}

TEST(Files, WriteTestTouchesNoFileOfTheFolderAndLeavesNothingBehind) {
    TempFolder folder;
    // The old probe's name, and a name as long as a file name can be.
    WriteFile(folder.Path("story.txt.tempkrvx"), "the user's own");
    WriteFile(folder.Path(std::string(250, 'x')), "long");
    const auto before = FolderContents(folder.Path());
    EXPECT_TRUE(CanCreateFileIn(folder.Path()));
    EXPECT_FALSE(CanCreateFileIn(folder.Path("missing/")));
    EXPECT_EQ(FolderContents(folder.Path()), before);
}

TEST(Files, SameFolderByIdentity) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path("real"));
    std::filesystem::create_directory_symlink(folder.Path("real"), folder.Path("link"));
    EXPECT_TRUE(SameFolder(folder.Path("real"), folder.Path("link/")));
    EXPECT_TRUE(SameFolder(folder.Path("real/"), folder.Path("real/../real")));
    EXPECT_FALSE(SameFolder(folder.Path("real"), folder.Path()));
    EXPECT_FALSE(SameFolder(folder.Path("missing"), folder.Path("missing")));
}

TEST(Files, WholeFileReadsEveryByteAcrossBlocks) {
    TempFolder folder;
    const size_t block = 1 << 20;
    for (const size_t size : {size_t{0}, size_t{1}, block - 1, block, block + 1, 5 * block / 2}) {
        std::string written(size, '\0');
        for (size_t i = 0; i < size; ++i) written[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
        WriteFile(folder.Path("source.txt"), written);
        std::string read = "left from before";
        ASSERT_TRUE(ReadWholeFile(folder.Path("source.txt"), read)) << size;
        EXPECT_TRUE(read == written) << size;  // not printed: megabytes
    }
}

TEST(Files, WholeFileReadOfAFolderOrAMissingFileFails) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path("story.txt"));
    for (const std::string& path : {folder.Path("story.txt"), folder.Path("missing.txt")}) {
        std::string read;
        const FileStatus status = ReadWholeFile(path, read);
        EXPECT_FALSE(status) << path;
        EXPECT_EQ(status.failure.path, path);
        EXPECT_FALSE(status.failure.reason.empty()) << path;
    }
}

// Limits the size of any file this process writes, as a full disk would.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

  private:
    rlimit saved_{};
    void (*previous_)(int);
};

TEST(Files, ReplacingWriteThatFailsHalfWayKeepsTheOldFile) {
    TempFolder folder;
    WriteFile(folder.Path("p.krv"), "old content");
    {
        FileSizeLimit limit(8);
        EXPECT_FALSE(WriteFileReplacing(folder.Path("p.krv"), std::string(100, 'n')));
    }
    EXPECT_EQ(FolderContents(folder.Path()),
              (std::map<std::string, std::string>{{"p.krv", "old content"}}));
    ASSERT_TRUE(WriteFileReplacing(folder.Path("p.krv"), "new"));
    EXPECT_EQ(ReadFile(folder.Path("p.krv")), "new");
}

TEST(Files, ReplacingWriteKeepsALinkAndLeavesAWriteProtectedFile) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path("projects"));
    WriteFile(folder.Path("projects/p.krv"), "old content");
    std::filesystem::create_symlink("projects/p.krv", folder.Path("p.krv"));

    ASSERT_TRUE(WriteFileReplacing(folder.Path("p.krv"), "new"));

    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("p.krv")));
    EXPECT_EQ(ReadFile(folder.Path("projects/p.krv")), "new");

    std::filesystem::permissions(folder.Path("projects/p.krv"), std::filesystem::perms::owner_read);
    const FileStatus refused = WriteFileReplacing(folder.Path("p.krv"), "newer");
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.failure.path, folder.Path("p.krv"));
    EXPECT_EQ(ReadFile(folder.Path("projects/p.krv")), "new");
    EXPECT_EQ(FolderContents(folder.Path("projects")).size(), 1u);
}

TEST(Processes, ProgramThatCannotStartIsAnError) {
    TempFolder folder;
    const RunStatus status =
        RunAndWait(folder.Path("missing-tool"), {"missing-tool"}, "", [] { return true; });
    EXPECT_EQ(status.result, RunResult::kCouldNotStart);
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

// Points the system's temporary folder elsewhere for one test.
class TemporaryFolderGuard {
  public:
    explicit TemporaryFolderGuard(const std::string& folder) {
        if (const char* saved = std::getenv("TMPDIR")) saved_ = saved;
        setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderGuard() {
        if (saved_)
            setenv("TMPDIR", saved_->c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

  private:
    std::optional<std::string> saved_;
};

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
        TemporaryFolderGuard guard(temporary.Path());
        const RunStatus status =
            RunAndWait("/bin/sh", {"sh", "-c", c.script}, "", [] { return true; });
        EXPECT_EQ(status.result, RunResult::kFinished) << c.script;
        EXPECT_EQ(status.exit_code, c.exit_code) << c.script;
        EXPECT_TRUE(status.output == c.output) << c.script << ": " << status.output.size();
        EXPECT_TRUE(FolderContents(temporary.Path()).empty()) << c.script;
    }
}

TEST(Processes, WithoutATemporaryFolderTheProgramStillRuns) {
    TempFolder folder;
    TemporaryFolderGuard guard(folder.Path("missing"));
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
    status = RunAndWait("/bin/sh", {"sh", "-c", "trap '' TERM; while :; do sleep 0.01; done"}, "",
                        [&] { return ++polls < 20; });
    EXPECT_EQ(status.result, RunResult::kStopped);
    EXPECT_EQ(status.exit_code, 128 + SIGKILL);
}

TEST(Processes, ProgramRunsInTheFolderItIsGiven) {
    TempFolder folder;
    const RunStatus status =
        RunAndWait("/bin/sh", {"sh", "-c", "pwd -P"}, folder.Path(), [] { return true; });
    EXPECT_EQ(status.output, std::filesystem::canonical(folder.Path()).string() + "\n");
}

}  // namespace
}  // namespace kora::testing
