/*
 * Runs the whole compile against fake tools and checks what it leaves behind: user files that
 * share the compile's own file names, the script, the build-prc arguments, refusals, failures to
 * find, start or replace, a stop, stale work folders and output-name checks. Most tests take
 * FolderContents of the novel folder before and after Compile() and compare them, setting aside
 * only story.prc and story.txt.krv, the files a compile writes there. ToolStarts() lists each
 * recorded tool start in order, so index 0 is pilrc and index 1 is build-prc.
 */
#include <algorithm>
#include <filesystem>
#include <map>

#include "compile/compile_messages.h"
#include "tests/compile/tool_run_fixture.h"

namespace kora::testing {
namespace {

using ::testing::ElementsAre;

// Each name here is one the compile uses for its own files, so a compile that wrote in the novel
// folder instead of its work folder would overwrite or delete one of them.
TEST_F(ToolRunTest, UsersFilesOfTheNamesTheCompileUsesAreNeverTouched) {
    // Same names as the tools, the resource sets and pilrc's output, the
    // script, the two old overwrite names, and a log the user keeps.
    const std::map<std::string, std::string> users = {
        {kPilrcFileName, "my pilrc"},           {kBuildPrcFileName, "my build-prc"},
        {"y1.grc", "my copy of a resource"},    {"MINE.GRC", "my own resource"},
        {"tSTR03e8.bin", "my string table"},    {"extra.bin", "my extra resource"},
        {"story.txt.RCP", "my script"},         {"story.txt.overwrite.rcp", "kept"},
        {"story.txtoverwrite.rcp", "kept too"}, {"log.txt", "my log"},
    };
    for (const auto& [name, bytes] : users) WriteFile(novel_ + name, bytes);
    namespace fs = std::filesystem;
    // Gives extra.bin a permission set of its own, whose stamp is compared after the compile.
    fs::permissions(novel_ + "extra.bin",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const auto before = FolderContents(novel_);
    const FileStamp extra_before = StampOf(novel_ + "extra.bin");

    ASSERT_EQ(Compile(), CompileOutcome::kBuilt);

    auto after = FolderContents(novel_);
    after.erase("story.prc");
    after.erase("story.txt.krv");
    EXPECT_EQ(after, before);
    // Guards the next check: if StampOf read nothing both times, two empty stamps would compare
    // equal and hide a change.
    EXPECT_NE(extra_before, FileStamp{});
    EXPECT_EQ(StampOf(novel_ + "extra.bin"), extra_before);
    // The user's resources still went to build-prc, as they always did.
    EXPECT_EQ(
        ToolStarts()[1],
        (ToolStart{kBuildPrcFileName, "--", "story.prc", *Utf8ToShiftJis("丘の上の家"), "ABCD",
                   "MINE.GRC", "y1.grc", "y2.grc", "Tbmp0001.bin", "extra.bin", "tSTR03e8.bin"}));
    // The build-prc arguments expected: the resource sets (.grc) sorted, then the .bin resources
    // sorted byte-wise (T, e, t), with the user's MINE.GRC and extra.bin among them.
    EXPECT_TRUE(WorkFoldersLeft().empty());
}

TEST_F(ToolRunTest, ScriptIsWrittenHandedOnAndDeletedUnderOneName) {
    ASSERT_EQ(Compile(), CompileOutcome::kBuilt);

    // The fake pilrc refuses a name that does not exist, as the real one does.
    EXPECT_EQ(ToolStarts()[0].back(), "./story.txt.RCP");
    // Both spellings are checked so that a leftover script is caught on a file system that tells
    // case apart.
    EXPECT_FALSE(std::filesystem::exists(novel_ + "story.txt.RCP"));
    EXPECT_FALSE(std::filesystem::exists(novel_ + "story.txt.rcp"));
}

// Index 3 is the name: build-prc's start reads tool, "--", output, name, creator, then resources,
// so the "--" keeps a name such as "-t" from being taken as an option.
TEST_F(ToolRunTest, NameOnTheHandheldReachesBuildPrcUnescapedAndWhole) {
    // A name that is an option of build-prc reaches it as its value.
    fields_.SetText(TextField::PalmName, "-t");
    ASSERT_EQ(Compile(), CompileOutcome::kBuilt);
    EXPECT_EQ(ToolStarts()[1][3], "-t");
    // The fake build-prc writes "PRC" and then each resource argument, so this shows that the four
    // resources, and nothing else, came after the name.
    EXPECT_EQ(ReadFile(novel_ + "story.prc"), "PRC y1.grc y2.grc Tbmp0001.bin tSTR03e8.bin");
    std::filesystem::remove(log_);
    std::filesystem::remove(novel_ + "story.prc");

    // ソ and 表 end in the byte 0x5C; a double quote could split a command line.
    fields_.SetText(TextField::PalmName, "ソ\"表 -t x");

    ASSERT_EQ(Compile(), CompileOutcome::kBuilt);

    EXPECT_EQ(ToolStarts()[1][3], *Utf8ToShiftJis("ソ\"表 -t x"));
    // Nine arguments: tool, "--", output, name, creator and four resources; the name with its
    // quote, spaces and "-t" stays one argument.
    EXPECT_EQ(ToolStarts()[1].size(), 9u);
    // The quoting of the recorded command line is fixed here, so a change in how a quote or a name
    // is escaped fails this line.
    EXPECT_EQ(command_lines_[1],
              std::string(kBuildPrcFileName) +
                  " \"story.prc\" \"ソ\\\"表\\ -t x\" \"ABCD\" \"y1.grc\" \"y2.grc\" "
                  "\"Tbmp0001.bin\" \"tSTR03e8.bin\" ");
}

TEST_F(ToolRunTest, CompileRequestedDuringACompileIsRefusedWithTheBeep) {
    CompileCommand* running = nullptr;
    std::vector<CompileOutcome> nested;
    // on_yield runs while the compile is under way, so calling CompileProject from it is a compile
    // requested during a compile; nested.empty() limits this to one attempt.
    ui_.on_yield = [&] {
        if (running != nullptr && nested.empty()) nested.push_back(running->CompileProject());
    };
    CompileCommand compiler(state_, fields_, ui_, ProgramFolder());
    // A shell opener that reports success without starting anything.
    compiler.SetShellOpener([](const std::string&) { return true; });
    running = &compiler;

    EXPECT_EQ(compiler.CompileProject(), CompileOutcome::kBuilt);

    EXPECT_THAT(nested, ElementsAre(CompileOutcome::kRefusedBusy));
    EXPECT_EQ(std::count(ui_.events.begin(), ui_.events.end(), "beep"), 1);
    // Two tool starts show the outer compile ran to its end despite the refused inner one.
    EXPECT_EQ(ToolStarts().size(), 2u);
}

TEST_F(ToolRunTest, MissingToolIsNamedAndTheCleanUpStillRuns) {
    std::filesystem::remove(program_ + kPilrcFileName);
    auto before = FolderContents(novel_);

    EXPECT_EQ(Compile(), CompileOutcome::kBuildFailed);

    EXPECT_EQ(ui_.events.back(),
              std::string("message: ") + kToolMissingMessage + "\r\n" + program_ + kPilrcFileName);
    EXPECT_TRUE(ToolStarts().empty());
    auto after = FolderContents(novel_);
    // story.txt.krv is set aside because the project file is saved before the compile touches
    // anything else.
    after.erase("story.txt.krv");
    EXPECT_EQ(after, before);
    EXPECT_FALSE(state_.IsBusy);
}

TEST_F(ToolRunTest, ToolThatCannotStartIsNamedAndTheCopiesAreRemoved) {
#ifdef _WIN32
    // Windows starts any file it may read: one that is no program fails.
    WriteFile(program_ + kBuildPrcFileName, "not a program");
#else
    // Without the execute bit the file exists but cannot be started.
    std::filesystem::permissions(
        program_ + kBuildPrcFileName,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
    auto before = FolderContents(novel_);

    EXPECT_EQ(Compile(), CompileOutcome::kBuildFailed);

    EXPECT_EQ(ui_.events.back(), std::string("message: ") + kToolStartFailedMessage + "\r\n" +
                                     program_ + kBuildPrcFileName);
    // One start: pilrc ran, and build-prc then failed to start.
    EXPECT_EQ(ToolStarts().size(), 1u);
    auto after = FolderContents(novel_);
    after.erase("story.txt.krv");
    EXPECT_EQ(after, before);
    EXPECT_FALSE(state_.IsBusy);
}

TEST_F(ToolRunTest, OutputThatCannotBeReplacedIsNamedAndStaysAsItWas) {
    WriteFile(novel_ + "story.prc", "earlier build");
    ui_.answers = {true};
    // Between the question and the final move the output becomes a folder
    // with something in it, which no file replaces.
    ui_.on_answer = [&](const std::string&, bool) {
        std::filesystem::remove(novel_ + "story.prc");
        std::filesystem::create_directories(novel_ + "story.prc/inside");
    };

    EXPECT_EQ(Compile(), CompileOutcome::kBuildFailed);

    EXPECT_EQ(ui_.events.back(), std::string("message: ") + kOutputReplaceFailedMessage + "\r\n" +
                                     novel_ + "story.prc");
    EXPECT_EQ(ToolStarts().size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(novel_ + "story.prc/inside"));
    auto after = FolderContents(novel_);
    after.erase("story.txt.krv");
    after.erase("story.prc");
    after.erase("story.prc/inside");
    // No file whose name holds story.prc is left beside the output.
    for (const auto& [name, bytes] : after) EXPECT_EQ(name.find("story.prc"), std::string::npos);
    EXPECT_TRUE(WorkFoldersLeft().empty());
    EXPECT_FALSE(state_.IsBusy);
}

TEST_F(ToolRunTest, StopDuringAToolEndsItCleansUpAndReportsNothing) {
    SetEnvironment("KORA_FAKE_TOOL_MODE", "pilrc-hangs");
    WriteFile(novel_ + "mine.bin", "the user's own");
    auto before = FolderContents(novel_);
    // The stop is asked for once pilrc has recorded its start.
    ui_.stop_requested = [&] { return !ToolStarts().empty(); };

    EXPECT_EQ(Compile(), CompileOutcome::kInterrupted);

    EXPECT_EQ(ToolStarts().size(), 1u);
    auto after = FolderContents(novel_);
    after.erase("story.txt.krv");
    EXPECT_EQ(after, before);
    // The last event is the hidden window, not a message: a stop reports nothing.
    EXPECT_EQ(ui_.events.back(), "translation window hidden");
    EXPECT_FALSE(state_.IsBusy);
    EXPECT_TRUE(WorkFoldersLeft().empty());
}

TEST_F(ToolRunTest, CompileOfAFolderAnotherCompileHoldsIsRefusedAndTouchesNothing) {
    FileLock other;
    ASSERT_TRUE(other.TryLockFolder(OpenedArea(), novel_));
    ASSERT_TRUE(other.Held());
    auto before = FolderContents(novel_);

    EXPECT_EQ(Compile(), CompileOutcome::kFolderInUse);

    EXPECT_THAT(ui_.events, ElementsAre("beep", std::string("message: ") + kFolderInUseMessage +
                                                    "\r\n" + novel_));
    // Unlike the tests above, this comparison keeps story.txt.krv, so a refused compile leaves
    // even the project file as it was.
    EXPECT_EQ(FolderContents(novel_), before);
    EXPECT_TRUE(ToolStarts().empty());
    EXPECT_FALSE(state_.IsBusy);

    // The same folder however it is spelled.
    fields_.SetText(TextField::SourceFile,
                    novel_ + ".." + kPathSeparator + "novel" + kPathSeparator + "story.txt");
    EXPECT_EQ(Compile(), CompileOutcome::kFolderInUse);

    other.Release();
    EXPECT_EQ(Compile(), CompileOutcome::kBuilt);
}

#ifndef _WIN32
// A work-area candidate others could swap (a runtime folder writable by all,
// not sticky) is passed over with a note in the log, and the compile builds
// in the next one.
TEST_F(ToolRunTest, AWorkAreaCandidateOthersCouldSwapIsPassedOverWithANote) {
    const std::string runtime = root_.Path("XDG_RUNTIME_DIR");
    // perms::all gives everyone write access with no sticky bit, which makes this candidate one
    // others could swap.
    std::filesystem::permissions(runtime, std::filesystem::perms::all);

    EXPECT_EQ(Compile(), CompileOutcome::kBuilt);

    EXPECT_THAT(ui_.log, ::testing::Contains(::testing::AllOf(
                             ::testing::HasSubstr("作業フォルダの候補を使いません"),
                             ::testing::HasSubstr(runtime))));
    EXPECT_FALSE(std::filesystem::exists(runtime + "/kora"));
    // The work area falls through to the next candidate, under XDG_CACHE_HOME.
    EXPECT_EQ(WorkArea(), root_.Path("XDG_CACHE_HOME") + "/kora/");
    EXPECT_TRUE(WorkFoldersLeft().empty());
}
#endif

TEST_F(ToolRunTest, WorkFolderLeftByACompileThatDidNotEndIsRemovedByTheNext) {
    const std::string area = WorkArea();
    // A work folder with an unheld lock file beside it, as a compile that was killed would leave.
    std::filesystem::create_directories(area + "kora-compile-0123456789ab");
    WriteFile(area + "kora-compile-0123456789ab/Tbmp0001.bin", "left by a killed run");
    WriteFile(area + "kora-compile-0123456789ab.lock", "");
    // One whose compile still runs stays.
    std::filesystem::create_directories(area + "kora-compile-running0000");
    FileLock running;
    // This lock is held for the whole test, so its folder counts as one whose compile still runs.
    ASSERT_TRUE(running.TryLockIn(OpenedArea(), "kora-compile-running0000.lock"));

    ASSERT_EQ(Compile(), CompileOutcome::kBuilt);

    EXPECT_THAT(WorkFoldersLeft(),
                ::testing::UnorderedElementsAre("kora-compile-running0000",
                                                "kora-compile-running0000.lock"));
    EXPECT_EQ(ToolStarts()[1].back(), "tSTR03e8.bin");
}

TEST_F(ToolRunTest, OutputNameIsCheckedBeforeAnythingHappens) {
    WriteFile(novel_ + "story.prc", "earlier build");
    struct Case {
        const char* output;
        const char* message;
    };
    const Case cases[] = {
        {"story.txt", kOutputNotPrcMessage},
        {"story.txt.krv", kOutputNotPrcMessage},
        {"icon.bmp", kOutputNotPrcMessage},
        {"out.prc.bak", kOutputNotPrcMessage},
    };
    const auto before = FolderContents(novel_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        ui_.events.clear();
        fields_.SetText(TextField::OutputFile, c.output);

        EXPECT_EQ(Compile(), CompileOutcome::kCheckFailed);

        EXPECT_THAT(ui_.events, ElementsAre(std::string("message: ") + c.message));
        // No events other than the message and an unchanged folder: the name is checked before the
        // project file or any tool.
        EXPECT_EQ(FolderContents(novel_), before);
    }
    // A source whose own name ends in .prc cannot be its own output.
    std::filesystem::rename(novel_ + "story.txt", novel_ + "story.prc");
    fields_.SetText(TextField::SourceFile, novel_ + "story.prc");
    // "./story.prc" and the source path name the same file in different spellings, and the check
    // still finds it.
    fields_.SetText(TextField::OutputFile, "./story.prc");
    ui_.events.clear();
    EXPECT_EQ(Compile(), CompileOutcome::kCheckFailed);
    EXPECT_THAT(ui_.events, ElementsAre(std::string("message: ") + kOutputIsInputMessage + "\r\n" +
                                        novel_ + "story.prc"));
    EXPECT_TRUE(ToolStarts().empty());
}

TEST_F(ToolRunTest, OutputNamesThatLookLikeOptionsOrLieElsewhereAreBuiltWhereTheyPoint) {
    const std::string elsewhere = root_.Path("elsewhere") + kPathSeparator;
    std::filesystem::create_directories(elsewhere);
    WriteFile(elsewhere + "story.PRC", "earlier build");
    for (const std::string& output :
         {std::string("--help.prc"), std::string("-t.prc"), elsewhere + "story.PRC"}) {
        SCOPED_TRACE(output);
        fields_.SetText(TextField::OutputFile, output);
        ui_.events.clear();
        ui_.answers = {true};

        EXPECT_EQ(Compile(), CompileOutcome::kBuilt);

        // A relative output name is resolved against the source's folder.
        const std::string path =
            std::filesystem::path(output).is_absolute() ? output : novel_ + output;
        EXPECT_EQ(ReadFile(path), "PRC y1.grc y2.grc Tbmp0001.bin tSTR03e8.bin");
    }
    // The existing file in the other folder was asked about, by its own path.
    EXPECT_EQ(ui_.events[2], std::string("question: ") + kOverwriteQuestion);
    // The absolute output was not also written into the novel folder.
    EXPECT_FALSE(std::filesystem::exists(novel_ + "story.PRC"));
}

}  // namespace
}  // namespace kora::testing
