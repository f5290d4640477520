/*
 * Runs the whole compile with the fixture's fake pilrc and build-prc. For each outcome it checks
 * the argument vectors the tools got, the command lines shown to the author, the events and log
 * lines the interface saw, and what is left in the source folder and the work area. The fake tools
 * log every start and follow KORA_FAKE_TOOL_MODE, which a test sets to make one of them fail, warn
 * or write nothing; the fixture clears it at tear-down. Queued values in ui_.answers reply to the
 * install and overwrite questions in order.
 */
#include <filesystem>

#include "compile/compile_messages.h"
#include "tests/compile/tool_run_fixture.h"

namespace kora::testing {
namespace {

using ::testing::ElementsAre;

// Events as the scripted interface records them: a "message: " or "question: " prefix before the
// text.
const std::string kCompleted = std::string("message: ") + kCompletedMessage;
const std::string kInstall = std::string("question: ") + kInstallQuestion;
const std::string kOverwrite = std::string("question: ") + kOverwriteQuestion;

TEST_F(ToolRunTest, StandaloneBuildRunsBothToolsWithTheirArgumentVectors) {
    // Saved so the end of the test can show that the compile leaves the process's folder as it
    // was.
    const std::filesystem::path folder_before = std::filesystem::current_path();

    EXPECT_EQ(Compile(), CompileOutcome::kBuilt);

    // pilrc gets the source folder without its trailing separator after -I, and the script as
    // "./story.txt.RCP", relative to the tools' working folder. build-prc gets "--" before its
    // arguments, then the output name, the Palm name in Shift-JIS, the creator, the horizontal
    // set's two files (standalone and not vertical), and the two .bin files.
    EXPECT_THAT(
        ToolStarts(),
        ElementsAre(ToolStart{kPilrcFileName, "-L", "JAPAN", "-Fj", "-I",
                              novel_.substr(0, novel_.size() - 1), "./story.txt.RCP"},
                    ToolStart{kBuildPrcFileName, "--", "story.prc", *Utf8ToShiftJis("丘の上の家"),
                              "ABCD", "y1.grc", "y2.grc", "Tbmp0001.bin", "tSTR03e8.bin"}));
    // The lines shown to the author differ from the real vectors: UTF-8 text, quoted arguments, no
    // -I or "--", and a trailing space after build-prc's last argument.
    EXPECT_THAT(command_lines_,
                ElementsAre(std::string(kPilrcFileName) + " -L JAPAN -Fj \"story.txt.RCP\"",
                            std::string(kBuildPrcFileName) +
                                " \"story.prc\" \"丘の上の家\" \"ABCD\" \"y1.grc\" "
                                "\"y2.grc\" \"Tbmp0001.bin\" \"tSTR03e8.bin\" "));
    // No answer is queued for the install question, and the shell is never called.
    EXPECT_THAT(ui_.events, ElementsAre("translation window: " + novel_ + "story.txt",
                                        "translation window hidden", kCompleted, kInstall));
    EXPECT_TRUE(opened_.empty());
    EXPECT_FALSE(state_.IsBusy);
    // The process's current folder is left alone: the tools get a working
    // folder of their own.
    EXPECT_EQ(std::filesystem::current_path(), folder_before);
    // Only the source folders' lock files ("folder-…") may remain in the work area.
    EXPECT_TRUE(WorkFoldersLeft().empty());
}

TEST_F(ToolRunTest, DataBuildPassesTheDataTypeAndTheFixedCreator) {
    fields_.SetCheck(CheckField::Standalone, kUnchecked);
    fields_.SetCheck(CheckField::Vertical, kChecked);

    EXPECT_EQ(Compile(), CompileOutcome::kBuilt);

    // A data build writes the fixed creator "krTm" back into the field, in place of "ABCD".
    EXPECT_EQ(fields_.Text(TextField::CreatorId), "krTm");
    ASSERT_EQ(ToolStarts().size(), 2u);
    // "-t krLt" comes before "--", and the vertical set's t1.grc takes the place of the two
    // horizontal files.
    EXPECT_EQ(ToolStarts()[1], (ToolStart{kBuildPrcFileName, "-t", "krLt", "--", "story.prc",
                                          *Utf8ToShiftJis("丘の上の家"), "krTm", "t1.grc",
                                          "Tbmp0001.bin", "tSTR03e8.bin"}));
    EXPECT_EQ(command_lines_[1], std::string(kBuildPrcFileName) +
                                     " -t krLt \"story.prc\" \"丘の上の家\" \"krTm\" \"t1.grc\" "
                                     "\"Tbmp0001.bin\" \"tSTR03e8.bin\" ");
}

TEST_F(ToolRunTest, SourceFolderAfterwardsHoldsOnlyWhatItHeldPlusOutputAndProject) {
    auto before = FolderContents(novel_);

    ASSERT_EQ(Compile(), CompileOutcome::kBuilt);

    auto after = FolderContents(novel_);
    // The fake build-prc writes "PRC" followed by the files it was given, so the output's content
    // shows what went into it.
    EXPECT_EQ(after["story.prc"], "PRC y1.grc y2.grc Tbmp0001.bin tSTR03e8.bin");
    EXPECT_TRUE(after.count("story.txt.krv"));
    after.erase("story.prc");
    after.erase("story.txt.krv");
    EXPECT_EQ(after, before);
    // A successful compile makes this source the current project.
    EXPECT_EQ(state_.CurrentProject, novel_ + "story.txt");
}

TEST_F(ToolRunTest, InstallHandsTheOutputPathToTheShellAndReportsARefusal) {
    // true accepts the install question; the shell then refuses to open the PRC.
    ui_.answers = {true};
    shell_accepts_ = false;

    EXPECT_EQ(Compile(), CompileOutcome::kBuilt);

    EXPECT_THAT(opened_, ElementsAre(novel_ + "story.prc"));
    EXPECT_EQ(ui_.events.back(), std::string("message: ") + kShellFailedMessage);
    // The log says what was refused and where the PRC is, and is shown.
    EXPECT_EQ(ui_.log.back(), kShellRefusedLine + novel_ + "story.prc");
    // The translation window is shown again just before the refusal message, so the author sees
    // the log line.
    EXPECT_EQ(ui_.events[ui_.events.size() - 2], "translation window: " + novel_ + "story.txt");
}

// The player's resource files hold a standalone application's code: without
// them the build fails before the tools run, and says which folders it
// looked in, in order; a data database builds without them, with a warning
// naming the same folders.
TEST_F(ToolRunTest, PlayerResourceFilesMissingFailStandaloneAndWarnData) {
    // Empty, not removed: the horizontal set's folder exists but holds no file.
    std::filesystem::remove_all(program_ + "yokogaki");
    std::filesystem::create_directories(program_ + "yokogaki");
    // The folders in the order they are searched: the user's data folder first, then the program
    // folder.
    const std::string folders = user_data_ + "yokogaki, " + program_ + "yokogaki";

    EXPECT_EQ(Compile(), CompileOutcome::kBuildFailed);
    EXPECT_TRUE(ToolStarts().empty());
    EXPECT_EQ(ui_.log, std::vector<std::string>{kNoPlayerResourcesLine + folders});
    EXPECT_EQ(ui_.messages, std::vector<std::string>{kBuildFailedMessage});
    EXPECT_FALSE(std::filesystem::exists(novel_ + "story.prc"));

    // Only the messages are cleared; the first message of the data build must be the completion
    // message.
    ui_.messages.clear();
    fields_.SetCheck(CheckField::Standalone, kUnchecked);
    EXPECT_EQ(Compile(), CompileOutcome::kBuilt);
    EXPECT_EQ(ui_.log.front(), kDataWithoutPlayerResourcesLine + folders);
    EXPECT_EQ(ui_.messages.front(), kCompletedMessage);
}

// A resource set in the user's data folder is taken before the one beside
// the program, and whole: no file of the other set joins it.
TEST_F(ToolRunTest, ResourceSetInTheUserDataFolderComesFirst) {
    std::filesystem::create_directories(user_data_ + "yokogaki");
    WriteFile(user_data_ + "yokogaki/u1.grc", "the user's set");

    ASSERT_EQ(Compile(), CompileOutcome::kBuilt);
    ASSERT_EQ(ToolStarts().size(), 2u);
    EXPECT_EQ(ToolStarts()[1],
              (ToolStart{kBuildPrcFileName, "--", "story.prc", *Utf8ToShiftJis("丘の上の家"),
                         "ABCD", "u1.grc", "Tbmp0001.bin", "tSTR03e8.bin"}));

    // An empty set folder there does not hide the program's set.
    std::filesystem::remove(user_data_ + "yokogaki/u1.grc");
    // The first build's PRC now exists, so the compile asks whether to overwrite it.
    ui_.answers = {true};  // replace the first build's PRC
    ASSERT_EQ(Compile(), CompileOutcome::kBuilt);
    // Index 5 is the first set file after the tool, "--", output, Palm name and creator; y1.grc
    // shows that the program's set was taken.
    EXPECT_EQ(ToolStarts().back()[5], "y1.grc");
}

TEST_F(ToolRunTest, DeclinedOverwriteRunsNoToolAndRemovesTheCopies) {
    WriteFile(novel_ + "story.prc", "earlier build");
    auto before = FolderContents(novel_);

    // No answer is queued, so the overwrite question is declined and nothing is built.
    EXPECT_EQ(Compile(), CompileOutcome::kCancelled);

    EXPECT_TRUE(ToolStarts().empty());
    // The first two events (translation window shown and hidden) are not checked here.
    EXPECT_THAT(ui_.events, ElementsAre(::testing::_, ::testing::_, kOverwrite,
                                        std::string("message: ") + kCancelledMessage));
    auto after = FolderContents(novel_);
    // The project file is left out of the comparison; every other file must be as it was.
    after.erase("story.txt.krv");
    EXPECT_EQ(after, before);
    EXPECT_EQ(LastErrorRisen(), kCancelledByUser);
    EXPECT_FALSE(state_.IsBusy);
}

TEST_F(ToolRunTest, AcceptedOverwriteReplacesTheOldOutputOnlyWhenTheNewOneIsBuilt) {
    WriteFile(novel_ + "story.prc", "earlier build");
    ui_.answers = {true};
    // Two ways to fail after the overwrite is accepted: build-prc writes no PRC, or pilrc fails.
    // In both the earlier PRC must survive.
    for (const char* modes : {"build-prc-writes-nothing", "pilrc-fails"}) {
        SCOPED_TRACE(modes);
        SetEnvironment("KORA_FAKE_TOOL_MODE", modes);
        // Each compile asks the question again, so an answer is queued for each.
        ui_.answers = {true};

        EXPECT_EQ(Compile(), CompileOutcome::kBuildFailed);

        EXPECT_EQ(ReadFile(novel_ + "story.prc"), "earlier build");
        EXPECT_EQ(ui_.events.back(), std::string("message: ") + kBuildFailedMessage);
    }
    UnsetEnvironment("KORA_FAKE_TOOL_MODE");
    ui_.answers = {true};

    // With the mode unset both tools succeed, and only now is the earlier PRC replaced.
    EXPECT_EQ(Compile(), CompileOutcome::kBuilt);

    EXPECT_EQ(ReadFile(novel_ + "story.prc"), "PRC y1.grc y2.grc Tbmp0001.bin tSTR03e8.bin");
}

TEST_F(ToolRunTest, FailedPilrcIsABuildFailureAndBuildPrcDoesNotRun) {
    SetEnvironment("KORA_FAKE_TOOL_MODE", "pilrc-fails");

    EXPECT_EQ(Compile(), CompileOutcome::kBuildFailed);

    // Only pilrc's start is logged; build-prc is never started after pilrc fails.
    EXPECT_EQ(ToolStarts().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(novel_ + "story.prc"));
    EXPECT_EQ(ui_.events.back(), std::string("message: ") + kBuildFailedMessage);
    EXPECT_FALSE(state_.IsBusy);
}

TEST_F(ToolRunTest, ToolOutputReachesTheLogAndAFailedToolShowsIt) {
    const std::string window = "translation window: " + novel_ + "story.txt";
    const std::string hidden = "translation window hidden";
    const std::string failed = std::string("message: ") + kBuildFailedMessage;
    // pilrc's warning about the script is told at the project field that
    // names the icon, in Japanese.
    const std::string warning =
        novel_ +
        "story.txt.krv:8: warning: アイコン(大)「icon.bmp」は 24x24 です。"
        "アイコン(大)は 32x32 です [W-icon-size] — ランチャーはアイコン(大)を "
        "32x32 で表示します。画像をこの大きさにしてください";
    struct Case {
        const char* modes;
        CompileOutcome outcome;
        std::vector<std::string> log;
        std::vector<std::string> events;
    };
    // A comma-separated mode sets several behaviours at once. pilrc's error names hill.bmp without
    // a script line, so it is told as the scenario's resources. build-prc's Shift-JIS line reaches
    // the log in UTF-8. After a failure the translation window is shown again before the failure
    // message.
    const Case cases[] = {
        {"pilrc-reports-an-error",
         CompileOutcome::kBuildFailed,
         {novel_ + "story.txt: シナリオのリソース: error: hill.bmp: the pixel data is truncated"},
         {window, hidden, window, failed}},
        {"pilrc-warns,build-prc-fails-in-shift-jis",
         CompileOutcome::kBuildFailed,
         {warning, "build-prc: error: 丘.bmp: cannot open"},
         {window, hidden, window, failed}},
        {"pilrc-warns", CompileOutcome::kBuilt, {warning}, {window, hidden, kCompleted, kInstall}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modes);
        // The last case's PRC is removed so no overwrite question comes between the events.
        std::filesystem::remove(novel_ + "story.prc");
        ui_.events.clear();
        SetEnvironment("KORA_FAKE_TOOL_MODE", c.modes);

        EXPECT_EQ(Compile(), c.outcome);

        EXPECT_EQ(ui_.log, c.log);
        EXPECT_EQ(ui_.events, c.events);
    }
}

TEST_F(ToolRunTest, TranslationErrorRunsNoToolAndKeepsTheUsersFiles) {
    // The jump targets a label the scenario does not have, so the translation fails before any
    // tool.
    WriteFile(novel_ + "story.txt", *Utf8ToShiftJis(":始まり\r\n#JUMP どこにもない\r\n"));
    WriteFile(novel_ + "mine.bin", "the user's own");
    auto before = FolderContents(novel_);

    EXPECT_EQ(Compile(), CompileOutcome::kTranslationFailed);

    EXPECT_TRUE(ToolStarts().empty());
    EXPECT_EQ(ui_.events.back(), std::string("message: ") + kTranslationFailedMessage);
    // The translation's two lines, then the place of the error as korac gives it.
    ASSERT_EQ(ui_.log.size(), 3u);
    EXPECT_EQ(ui_.log.back(),
              novel_ + "story.txt:2:7: error: ラベル「どこにもない」が見つかりません (#JUMP)");
    auto after = FolderContents(novel_);
    after.erase("story.txt.krv");
    EXPECT_EQ(after, before);
    EXPECT_FALSE(state_.IsBusy);
}

TEST_F(ToolRunTest, SourceInTheProgramFolderIsBuiltLikeAnyOther) {
    // The program folder is also the source folder here, holding the scenario, its pictures and
    // its own .grc file.
    WriteScenario(program_);
    WriteFile(program_ + "own.grc", "program folder set");
    fields_.SetText(TextField::SourceFile, program_ + "story.txt");
    auto before = FolderContents(program_);

    EXPECT_EQ(Compile(), CompileOutcome::kBuilt);

    ASSERT_EQ(ToolStarts().size(), 2u);
    // own.grc from the source folder is passed ahead of the program's horizontal set.
    EXPECT_EQ(ToolStarts()[1],
              (ToolStart{kBuildPrcFileName, "--", "story.prc", *Utf8ToShiftJis("丘の上の家"),
                         "ABCD", "own.grc", "y1.grc", "y2.grc", "Tbmp0001.bin", "tSTR03e8.bin"}));
    auto after = FolderContents(program_);
    // erase returns 1 only when the file exists, so each made file is checked for before the
    // comparison.
    for (const char* made : {"story.prc", "story.txt.krv"}) {
        EXPECT_EQ(after.erase(made), 1u) << made;
    }
    EXPECT_EQ(after, before);
}

TEST_F(ToolRunTest, ProgramFolderReachedThroughALinkIsStillTheProgramFolder) {
#ifdef _WIN32
    GTEST_SKIP() << "making a symbolic link on Windows needs a right that users lack";
#endif
    WriteScenario(program_);
    WriteFile(program_ + "own.grc", "the player's code");
    // The source is reached through a link to the program folder, so its path does not start with
    // the program folder's path.
    std::filesystem::create_directory_symlink(program_, root_.Path("link"));
    fields_.SetText(TextField::SourceFile, root_.Path("link/story.txt"));

    EXPECT_EQ(Compile(), CompileOutcome::kBuilt);

    for (const char* kept :
         {kPilrcFileName, kBuildPrcFileName, "tategaki/t1.grc", "yokogaki/y1.grc"}) {
        EXPECT_TRUE(std::filesystem::exists(program_ + kept)) << kept;
    }
    // No set file is left behind in the program folder itself, and the files checked above are
    // still in place.
    EXPECT_FALSE(std::filesystem::exists(program_ + "y1.grc"));
}

}  // namespace
}  // namespace kora::testing
