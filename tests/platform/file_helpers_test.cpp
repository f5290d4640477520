// The one file layer of the core and of both tools, on every system.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <thread>

#include "platform/file_helpers.h"
#include "platform/staged_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_platform.h"

namespace kora::testing {
namespace {

// Hides a file from listings: its name begins with a dot on POSIX; Windows
// hides by the file's attribute.
void MakeHidden(const std::string& path) {
#ifdef _WIN32
    // Setting the attribute makes the dotted file count as hidden on Windows as well, so the
    // listing test below means the same on both systems.
    SetFileAttributesW(PathFromUtf8(path).c_str(), FILE_ATTRIBUTE_HIDDEN);
#else
    // On POSIX nothing is changed, because the leading dot is what hides a file there; the
    // assertion only checks that the caller chose such a name, and front() needs the path to end
    // in a non-empty file name.
    ASSERT_EQ(FileNamePart(path).front(), '.');
#endif
}

// DirectoryPart keeps everything up to and including the last separator and FileNamePart keeps the
// rest, so "/dir/" gives an empty file name and "file.txt", having no separator, gives an empty
// directory.
TEST(PathParts, SplitAtTheLastSeparator) {
    struct Case {
        std::string path, directory, file;
    };
    // "/" in the table stands for the platform's separator.
    const Case cases[] = {
        {"/dir/file.txt", "/dir/", "file.txt"},
        {"/dir/", "/dir/", ""},
        {"/file.txt", "/", "file.txt"},
        {"file.txt", "", "file.txt"},
        {"", "", ""},
    };
    // The path is taken by value, so each call returns a converted copy; where kPathSeparator is
    // '/' the lambda leaves the text as it was.
    const auto native = [](std::string path) {
        std::replace(path.begin(), path.end(), '/', kPathSeparator);
        return path;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DirectoryPart(native(c.path)), native(c.directory)) << c.path;
        EXPECT_EQ(FileNamePart(native(c.path)), native(c.file)) << c.path;
    }
    // The other system's separator is an ordinary character of a name.
    const std::string other = kPathSeparator == '/' ? "\\" : "/";
    // On POSIX this builds "/a\b/c\d": the last '/' comes before "c", so the directory is "/a\b/"
    // and the file name "c\d"; on Windows the roles of the two characters swap.
    const std::string path = native("/a") + other + native("b/c") + other + "d";
    EXPECT_EQ(DirectoryPart(path), native("/a") + other + native("b/"));
    EXPECT_EQ(FileNamePart(path), "c" + other + "d");
}

// '*' matches any run of characters including none (".bin" matches "*.bin"), '?' matches exactly
// one, and the whole name must match, so "a.grc.old" fails; case is ignored even after non-ASCII
// text, as in "読み.GRC".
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
    // Each file holds its own name as content, so the files differ from one another.
    for (const char* name : {"b.grc", "a.GRC", ".hidden.grc", "c.bin"}) {
        WriteFile(folder.Path(name), name);
    }
    MakeHidden(folder.Path(".hidden.grc"));
    // A folder whose name fits the pattern must still be left out of the listing.
    std::filesystem::create_directory(folder.Path("folder.grc"));

    // Only bare names come back, in name order: the hidden file, the folder and "c.bin" are all
    // dropped.
    EXPECT_EQ(ListMatchingFiles(folder.Path("*.grc")),
              (std::vector<std::string>{"a.GRC", "b.grc"}));
    EXPECT_TRUE(ListMatchingFiles(folder.Path("*.prc")).empty());
    // A pattern in a folder that does not exist yields an empty list rather than a failure.
    EXPECT_TRUE(ListMatchingFiles(folder.Path("missing/*.grc")).empty());
}

TEST(Files, ExistsOnlyForFiles) {
    TempFolder folder;
    WriteFile(folder.Path("f"), "");
    EXPECT_TRUE(FileExists(folder.Path("f")));
    EXPECT_FALSE(FileExists(folder.Path("missing")));
    // Only a file counts: an existing folder and an empty path both give false.
    EXPECT_FALSE(FileExists(folder.Path()));
    EXPECT_FALSE(FileExists(""));
}

TEST(Files, WriteTestTouchesNoFileOfTheFolderAndLeavesNothingBehind) {
    TempFolder folder;
    // The old probe's name, and a name as long as a file name can be.
    WriteFile(folder.Path("story.txt.tempkrvx"), "the user's own");
    WriteFile(folder.Path(std::string(250, 'x')), "long");
    // Every name and content is recorded before the probe, so any file the probe overwrote or left
    // behind shows up as a difference.
    const auto before = FolderContents(folder.Path());
    EXPECT_TRUE(CanCreateFileIn(folder.Path()));
    // The trailing separator marks a folder path; a missing folder cannot take a file.
    EXPECT_FALSE(CanCreateFileIn(folder.Path("missing/")));
    EXPECT_EQ(FolderContents(folder.Path()), before);
}

TEST(Files, SameFolderByIdentity) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path("real"));
    // Folders are compared by what they are, not by spelling, so "real/../real" and "real/" are
    // the same folder.
    EXPECT_TRUE(SameFolder(folder.Path("real/"), folder.Path("real/../real")));
    EXPECT_FALSE(SameFolder(folder.Path("real"), folder.Path()));
    // A missing folder is never the same as anything, not even a path spelled the same way.
    EXPECT_FALSE(SameFolder(folder.Path("missing"), folder.Path("missing")));
#ifdef _WIN32
    EXPECT_TRUE(SameFolder(folder.Path("real"), folder.Path("REAL")));
#endif
}

TEST(Files, SameFolderThroughALink) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path("real"));
    std::error_code error;
    std::filesystem::create_directory_symlink(folder.Path("real"), folder.Path("link"), error);
    // Where links cannot be made, the test is skipped rather than failed.
    if (error) GTEST_SKIP() << "this system makes no links here: " << error.message();
    EXPECT_TRUE(SameFolder(folder.Path("real"), folder.Path("link/")));
}

TEST(Files, WholeFileReadsEveryByteAcrossBlocks) {
    TempFolder folder;
    const size_t block = 1 << 20;
    // The sizes are 0, 1 and the values around the 1 MiB block edge, plus two and a half blocks,
    // so reads that end inside, exactly at, and just past a block are all covered.
    for (const size_t size : {size_t{0}, size_t{1}, block - 1, block, block + 1, 5 * block / 2}) {
        std::string written(size, '\0');
        // The pattern includes zero bytes and shifts every 251 bytes, so a dropped, repeated or
        // misplaced block shows: for example, byte 1 is 7 and byte 251 is (1757 + 1) & 0xFF = 222.
        for (size_t i = 0; i < size; ++i) written[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
        WriteFile(folder.Path("source.txt"), written);
        // Starting from a non-empty string proves the read replaces the buffer's contents and does
        // not append to them.
        std::string read = "left from before";
        ASSERT_TRUE(ReadWholeFile(folder.Path("source.txt"), read)) << size;
        EXPECT_TRUE(read == written) << size;  // not printed: megabytes
    }
}

TEST(Files, WholeFileReadOfAFolderOrAMissingFileFails) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path("story.txt"));
    // A folder standing where a file is expected fails at the kFolder step; a missing file fails
    // at kOpen.
    const std::pair<std::string, FileStep> cases[] = {
        {folder.Path("story.txt"), FileStep::kFolder},
        {folder.Path("missing.txt"), FileStep::kOpen},
    };
    for (const auto& [path, step] : cases) {
        std::string read;
        const FileStatus status = ReadWholeFile(path, read);
        EXPECT_FALSE(status) << path;
        // The failure names the path exactly as it was given, and its reason is never empty.
        EXPECT_EQ(status.failure.path, path);
        EXPECT_EQ(status.failure.step, step) << path;
        EXPECT_FALSE(status.failure.reason.empty()) << path;
    }
}

TEST(StagedFiles, NothingAppearsUnderTheFinalNameBeforeCommit) {
    TempFolder folder;
    WriteFile(folder.Path("story.prc"), "old");
    StagedFile staged;
    ASSERT_TRUE(staged.Create(folder.Path("story.prc")));
    ASSERT_TRUE(staged.Write("new "));
    ASSERT_TRUE(staged.Write("bytes"));
    ASSERT_TRUE(staged.Close());
    // Until Commit, the final name keeps its old content; the second entry in the folder is the
    // staged file.
    EXPECT_EQ(ReadFile(folder.Path("story.prc")), "old");
    EXPECT_EQ(FolderContents(folder.Path()).size(), 2u);

    // A move hands the staged file on; the one moved from removes nothing.
    StagedFile moved = std::move(staged);
    // Assigning a fresh object ends the moved-from one; if it still owned the staged file, it
    // would remove it and the Commit below would fail.
    staged = StagedFile();
    ASSERT_TRUE(moved.Commit());
    EXPECT_EQ(FolderContents(folder.Path()),
              (std::map<std::string, std::string>{{"story.prc", "new bytes"}}));
}

TEST(StagedFiles, AFileNeverCommittedIsRemoved) {
    TempFolder folder;
    {
        StagedFile first, second;
        ASSERT_TRUE(first.Create(folder.Path("a.bin")));
        ASSERT_TRUE(first.Write("a"));
        ASSERT_TRUE(second.Create(folder.Path("b.bin")));
        // Staging again drops what was staged before.
        ASSERT_TRUE(second.Create(folder.Path("c.bin")));
        EXPECT_EQ(FolderContents(folder.Path()).size(), 2u);
    }
    // Both objects went out of scope without Commit, so nothing of theirs is left, whether
    // written, open or empty.
    EXPECT_TRUE(FolderContents(folder.Path()).empty());
}

TEST(StagedFiles, FailuresNameTheFinalPathAtTheWriteStep) {
    TempFolder folder;
    StagedFile staged;
    // The failure reports the final path rather than the staged file's name, and the kWrite step.
    const FileStatus created = staged.Create(folder.Path("missing/story.prc"));
    EXPECT_FALSE(created);
    EXPECT_EQ(created.failure.path, folder.Path("missing/story.prc"));
    EXPECT_EQ(created.failure.step, FileStep::kWrite);
    // The reason is the C library's text for ENOENT, the same wording on every system.
    EXPECT_EQ(created.failure.reason, std::strerror(ENOENT));

    // A folder in the way of the final name: the rename fails, and the
    // staged file goes.
    std::filesystem::create_directories(folder.Path("story.prc/inside"));
    // Staging still succeeds because the staged file is made beside the final name; only the
    // rename onto the folder fails.
    ASSERT_TRUE(staged.Create(folder.Path("story.prc")));
    const FileStatus committed = staged.Commit();
    EXPECT_FALSE(committed);
    EXPECT_EQ(committed.failure.path, folder.Path("story.prc"));
    EXPECT_EQ(committed.failure.step, FileStep::kWrite);
    staged.Discard();
    // FolderContents shows folders as "<folder>"; after Discard, no staged file is left next to
    // them.
    EXPECT_EQ(FolderContents(folder.Path()),
              (std::map<std::string, std::string>{{"story.prc", "<folder>"},
                                                  {"story.prc/inside", "<folder>"}}));
}

TEST(StagedFiles, ACtrlCRemovesEveryStagedFile) {
    TempFolder folder;
    // The holder runs with its own console, so the interrupt reaches it and not this test.
    StartedProgram holder(KORA_STAGED_FILE_HOLDER, {folder.Path()}, "", Console::kOwn);
    ASSERT_TRUE(holder.Started());
    // This polls at 10 ms steps for up to 10 s, stopping as soon as "ready" appears on the
    // holder's error stream.
    for (int i = 0; i < 1000 && holder.ErrorsSoFar().find("ready") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_NE(holder.ErrorsSoFar().find("ready"), std::string::npos) << holder.ErrorsSoFar();
    ASSERT_TRUE(holder.Interrupt());
    EXPECT_TRUE(holder.EndsWithin(10000));
    // Only the committed b.bin, which was never written to, survives; the open a.bin and the
    // closed but uncommitted c.bin are gone.
    EXPECT_EQ(FolderContents(folder.Path()), (std::map<std::string, std::string>{{"b.bin", ""}}));
}

TEST(StagedFiles, AStopSignalRemovesEveryStagedFile) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no stop signals; a console's Ctrl-C is tested above";
#else
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        TempFolder folder;
        // Each signal runs in a fresh child process and a fresh folder, so the handlers are
        // installed anew each time.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RemoveStagedFilesOnStopSignals();
            StagedFile kept, committed, staged;
            const bool made = kept.Create(folder.Path("a.bin")) && kept.Write("a") &&
                              committed.Create(folder.Path("b.bin")) && committed.Commit() &&
                              staged.Create(folder.Path("c.bin"));
            if (made) raise(signal_number);
            // _exit skips destructors and exit handlers, so the child leaves the folder and the
            // test framework's state to the parent; it is reached only if making the files failed
            // or the signal did not end the child.
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child must die by the very signal it raised, so the handler removes the staged files
        // and then lets that signal end the process.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << signal_number;
        EXPECT_EQ(FolderContents(folder.Path()),
                  (std::map<std::string, std::string>{{"b.bin", ""}}))
            << signal_number;
    }
#endif
}

TEST(Files, ReplacingWriteThatFailsHalfWayKeepsTheOldFile) {
    TempFolder folder;
    WriteFile(folder.Path("p.krv"), "old content");
    {
        // The limit lasts only for this block, so the later write is not held to 8 bytes.
        FileSizeLimit limit(8);
        if (!limit.Holds()) GTEST_SKIP() << "this system cannot limit the size of a file";
        // The 100 bytes pass the 8-byte limit partway through, and the old file must come through
        // untouched, with no leftover file beside it.
        EXPECT_FALSE(WriteFileReplacing(folder.Path("p.krv"), std::string(100, 'n')));
    }
    EXPECT_EQ(FolderContents(folder.Path()),
              (std::map<std::string, std::string>{{"p.krv", "old content"}}));
    ASSERT_TRUE(WriteFileReplacing(folder.Path("p.krv"), "new"));
    EXPECT_EQ(ReadFile(folder.Path("p.krv")), "new");
}

TEST(Files, ReplacingWriteKeepsALink) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path("projects"));
    WriteFile(folder.Path("projects/p.krv"), "old content");
    std::error_code error;
    // The link's target is relative, so it resolves from the folder that holds the link.
    std::filesystem::create_symlink("projects/p.krv", folder.Path("p.krv"), error);
    if (error) GTEST_SKIP() << "this system makes no links here: " << error.message();

    ASSERT_TRUE(WriteFileReplacing(folder.Path("p.krv"), "new"));

    // Writing goes through the link: the link stays a link, and its target gets the new content.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("p.krv")));
    EXPECT_EQ(ReadFile(folder.Path("projects/p.krv")), "new");
}

TEST(Files, ReplacingWriteLeavesAWriteProtectedFile) {
    TempFolder folder;
    WriteFile(folder.Path("p.krv"), "old content");
    // Read-only for everyone (the read-only attribute on Windows).
    std::filesystem::permissions(folder.Path("p.krv"), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
    // Replacing by rename could succeed in a writable folder even though the file itself is
    // read-only, so this checks that the write is refused and the old content stays.
    const FileStatus refused = WriteFileReplacing(folder.Path("p.krv"), "newer");
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.failure.path, folder.Path("p.krv"));
    EXPECT_EQ(FolderContents(folder.Path()),
              (std::map<std::string, std::string>{{"p.krv", "old content"}}));
}

}  // namespace
}  // namespace kora::testing
