/*
 * Drives ProjectCommands against in-memory fields, an in-memory settings store and a scripted user
 * interface, then checks what each command leaves in the fields, in ProgramState and in the store.
 * The project file in every test is the source path with ".krv" appended, written beside the
 * source in a temporary folder. A failure is seen only as an event recorded by the interface, so
 * the tests compare those event strings. Some tests also count the folder's entries to show that a
 * failed write left nothing behind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/shift_jis.h"
#include "project/project.h"
#include "project/project_file.h"
#include "project/project_messages.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_platform.h"

namespace kora::testing {
namespace {

using ::testing::ElementsAre;

// The scripted interface records each shown message with a "message: " prefix, so the expected
// events are built the same way from the shared message texts.
const std::string kWriteFailed = std::string("message: ") + kProjectWriteFailedMessage;
const std::string kReadFailed = std::string("message: ") + kProjectReadFailedMessage;
const std::string kNotProject = std::string("message: ") + kNotProjectFileMessage;

class ProjectCommandsTest : public ::testing::Test {
  protected:
    // The source has to exist on disk because a save for a missing source does nothing; Standalone
    // is checked here because the project file does not hold it, which later tests rely on.
    void SetUp() override {
        WriteFile(source_, "scenario");
        fields_.SetText(TextField::SourceFile, source_);
        fields_.SetText(TextField::ScenarioName, "シナリオ");
        fields_.SetCheck(CheckField::Vertical, kChecked);
        fields_.SetCheck(CheckField::Standalone, kChecked);
    }
    // The "<missing>" default tells a key that was never written apart from one stored as an empty
    // string.
    std::string Stored(const char* key) {
        return store_.Read(kSettingsApplication, kSettingsSection, key, "<missing>");
    }

    TempFolder folder_;
    const std::string source_ = folder_.Path("story.txt");
    ProgramState state_;
    InMemoryProjectFields fields_;
    InMemorySettingsStore store_;
    ScriptedUserInterface ui_;
    // Declared last on purpose: members are built in declaration order, so the four objects it
    // holds references to already exist when it is constructed.
    ProjectCommands commands_{state_, fields_, store_, ui_};
};

// The fields are wiped before loading and only Standalone is set again, so matching encodings show
// that the load restored every stored field while leaving Standalone alone.
TEST_F(ProjectCommandsTest, SaveThenLoadGivesTheFieldsBack) {
    commands_.SaveProject(source_);
    EXPECT_EQ(state_.CurrentProject, source_);
    const InMemoryProjectFields saved = fields_;

    fields_ = InMemoryProjectFields();
    fields_.SetCheck(CheckField::Standalone, kChecked);
    commands_.LoadProject(source_);

    // Compares encoded bytes rather than the field objects, so only what the project file stores
    // takes part.
    EXPECT_EQ(*EncodeProjectFile(fields_), *EncodeProjectFile(saved));
    EXPECT_EQ(fields_.Check(CheckField::Standalone), kChecked);  // not stored, kept
    EXPECT_TRUE(ui_.events.empty());
}

TEST_F(ProjectCommandsTest, SaveForAMissingSourceDoesNothing) {
    state_.CurrentProject = "earlier";
    commands_.SaveProject(folder_.Path("missing.txt"));
    EXPECT_EQ(state_.CurrentProject, "earlier");
    EXPECT_TRUE(ui_.events.empty());
    // One entry means only story.txt is there: no project file and no partly written file was
    // created.
    EXPECT_EQ(FolderContents(folder_.Path()).size(), 1u);
}

// The emoji has no Shift-JIS form, so encoding fails before anything is written; the old file's
// bytes and an empty current project show the save was refused as a whole.
TEST_F(ProjectCommandsTest, FieldShiftJisCannotHoldFailsTheSaveAndKeepsTheOldFile) {
    WriteFile(source_ + ".krv", "old project");
    fields_.SetText(TextField::Author, "作者😀");

    commands_.SaveProject(source_);

    EXPECT_THAT(ui_.events, ElementsAre(kWriteFailed));
    EXPECT_EQ(state_.CurrentProject, "");
    EXPECT_EQ(ReadFile(source_ + ".krv"), "old project");
}

TEST_F(ProjectCommandsTest, SaveThatFailsHalfWayKeepsTheOldFile) {
    WriteFile(source_ + ".krv", "old project");
    {
        // The encoded project is longer than ten bytes, so the write fails part way; the block
        // ends the limit before the checks read files.
        const FileSizeLimit limit(10);  // the disk fills after ten bytes
        if (!limit.Holds()) GTEST_SKIP() << "the system cannot limit the size of a file";
        commands_.SaveProject(source_);
    }
    EXPECT_THAT(ui_.events, ElementsAre(kWriteFailed));
    EXPECT_EQ(ReadFile(source_ + ".krv"), "old project");
    // Two entries, the source and the old project file, show the failed write left no extra file
    // in the folder.
    EXPECT_EQ(FolderContents(folder_.Path()).size(), 2u);
}

// Three ways a load can fail: no file, a folder in the file's place, and a file one line short.
// Each pass resets the event list, current project and two fields, so every failure is checked for
// clearing them on its own.
TEST_F(ProjectCommandsTest, FailedLoadShowsTheErrorAndClearsTheProject) {
    // Ten text lines and one state line make eleven, while a project file needs twelve.
    const std::string eleven_lines =
        Utf8ToShiftJis("/x/story.txt\r\na\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\n 1 \r\n")
            .value();
    for (const std::string& bytes :
         {std::string("<no file>"), std::string("<folder>"), eleven_lines}) {
        std::filesystem::remove(source_ + ".krv");
        if (bytes == "<folder>")
            std::filesystem::create_directory(source_ + ".krv");
        else if (bytes != "<no file>")
            WriteFile(source_ + ".krv", bytes);
        ui_.events.clear();
        state_.CurrentProject = "earlier";
        fields_.SetText(TextField::OutputFile, "out.prc");
        fields_.SetCheck(CheckField::Color16, kChecked);

        commands_.LoadProject(source_);

        EXPECT_THAT(ui_.events, ElementsAre(kReadFailed));
        EXPECT_EQ(state_.CurrentProject, "");
        EXPECT_EQ(fields_.Text(TextField::SourceFile), "");
        EXPECT_EQ(fields_.Text(TextField::OutputFile), "");
        EXPECT_EQ(fields_.Check(CheckField::Color16), kUnchecked);
        // Standalone is not held in a project file, so even the fresh project a failed load leaves
        // keeps it.
        EXPECT_EQ(fields_.Check(CheckField::Standalone), kChecked);
        EXPECT_EQ(Stored(kCurrentProjectKey), "");
    }
}

// OpenProject returns the source name it replaced when that source is missing or empty, and
// std::nullopt when it keeps the stored one. A replaced source becomes the path beside the
// project, here source_.
TEST_F(ProjectCommandsTest, OpenedProjectTakesTheSourceBesideItWhenItsOwnIsMissing) {
    const std::string other = folder_.Path("other.txt");
    WriteFile(other, "another scenario");
    struct Case {
        std::string named;
        bool replaced;
    };
    const Case cases[] = {
        {"/home/author/novel/story.txt", true},  // made on another machine
        {"", true},
        {source_, false},
        {other, false},  // a source that exists is the project's choice
    };
    for (const Case& c : cases) {
        fields_.SetText(TextField::SourceFile, c.named);
        // Each pass writes a project naming c.named as its source, then sets the field to "before"
        // so the check sees what the open put there.
        WriteFile(source_ + ".krv", *EncodeProjectFile(fields_));
        fields_.SetText(TextField::SourceFile, "before");
        state_.CurrentProject.clear();

        const std::optional<std::string> replaced = commands_.OpenProject(source_);

        EXPECT_EQ(replaced, c.replaced ? std::optional<std::string>(c.named) : std::nullopt)
            << c.named;
        EXPECT_EQ(fields_.Text(TextField::SourceFile), c.replaced ? source_ : c.named) << c.named;
        EXPECT_EQ(fields_.Text(TextField::ScenarioName), "シナリオ");
        EXPECT_EQ(state_.CurrentProject, source_);
    }
    EXPECT_TRUE(ui_.events.empty());

    // A file that does not parse gives no replaced name, and it clears the fields the way a failed
    // load does.
    WriteFile(source_ + ".krv", "not a project");
    EXPECT_EQ(commands_.OpenProject(source_), std::nullopt);
    EXPECT_EQ(fields_.Text(TextField::SourceFile), "");  // the failed load's new project
    EXPECT_THAT(ui_.events, ElementsAre(kReadFailed));
}

// The stored source comes from another machine, so the open also swaps it for the source beside
// the project. CurrentProject being the full path shows the relative argument was resolved against
// the current folder.
TEST_F(ProjectCommandsTest, StartUpArgumentRelativeToTheCurrentFolderOpensTheFullPath) {
    fields_.SetText(TextField::SourceFile, "/home/author/novel/story.txt");
    WriteFile(source_ + ".krv", *EncodeProjectFile(fields_));
    fields_ = InMemoryProjectFields();
    CurrentFolderGuard guard;
    std::filesystem::current_path(folder_.Path());

    commands_.StartUpArgument("story.txt.krv");

    EXPECT_EQ(state_.CurrentProject, source_);
    EXPECT_EQ(fields_.Text(TextField::SourceFile), source_);
    EXPECT_EQ(fields_.Text(TextField::ScenarioName), "シナリオ");
    EXPECT_TRUE(ui_.events.empty());
}

// The first load stores the default font and an empty current project. After a save and
// SaveSettings, the next load restores the fields from the stored project. Once the source is
// deleted, a load clears the stored project.
TEST_F(ProjectCommandsTest, SettingsDefaultsAndStartUpRestore) {
    commands_.MainWindowLoad([] {});
    EXPECT_EQ(state_.CurrentFont, kDefaultFont);
    EXPECT_EQ(Stored(kCurrentFontKey), kDefaultFont);
    EXPECT_EQ(Stored(kCurrentProjectKey), "");

    commands_.SaveProject(source_);
    fields_ = InMemoryProjectFields();
    commands_.SaveSettings();
    commands_.MainWindowLoad([] {});
    EXPECT_EQ(fields_.Text(TextField::ScenarioName), "シナリオ");

    std::filesystem::remove(source_);
    commands_.MainWindowLoad([] {});
    EXPECT_EQ(Stored(kCurrentProjectKey), "");
}

// ChangeFont writes both the font and the current project to the store right away, and
// ReadSettings on a fresh state reads the font back.
TEST_F(ProjectCommandsTest, ChangedFontIsStoredAtOnceWithTheCurrentProject) {
    state_.CurrentProject = source_;
    commands_.ChangeFont("IPAGothic");

    EXPECT_EQ(state_.CurrentFont, "IPAGothic");
    EXPECT_EQ(Stored(kCurrentFontKey), "IPAGothic");
    EXPECT_EQ(Stored(kCurrentProjectKey), source_);
    EXPECT_TRUE(ui_.events.empty());

    state_ = ProgramState();
    commands_.ReadSettings();
    EXPECT_EQ(state_.CurrentFont, "IPAGothic");
}

// During a compile, closing only beeps and writes no file. Otherwise it saves the project for the
// source in the fields and stores it as the current project.
TEST_F(ProjectCommandsTest, CloseIsRefusedDuringACompileAndSavesOtherwise) {
    state_.IsBusy = true;
    EXPECT_FALSE(commands_.CloseSteps());
    EXPECT_THAT(ui_.events, ElementsAre("beep"));
    EXPECT_FALSE(std::filesystem::exists(source_ + ".krv"));

    state_.IsBusy = false;
    EXPECT_TRUE(commands_.CloseSteps());
    EXPECT_TRUE(std::filesystem::exists(source_ + ".krv"));
    EXPECT_EQ(Stored(kCurrentProjectKey), source_);
}

TEST_F(ProjectCommandsTest, DropsAndStartUpArgument) {
    commands_.SaveProject(source_);
    fields_.SetText(TextField::ScenarioName, "changed");

    // The ".KRV" drop is refused, which shows the extension test is case-sensitive; an empty drop
    // is refused the same way.
    commands_.DropOnWindow({source_ + ".KRV"});
    commands_.DropOnWindow({});
    EXPECT_THAT(ui_.events, ElementsAre(kNotProject, kNotProject));
    // With two files dropped, the first is opened and the second ignored.
    commands_.DropOnWindow({source_ + ".krv", "/other.krv"});
    EXPECT_EQ(fields_.Text(TextField::ScenarioName), "シナリオ");

    fields_.SetText(TextField::ScenarioName, "changed");
    // The start-up argument may be wrapped in double quotes, which are stripped before the path is
    // opened.
    commands_.StartUpArgument("\"" + source_ + ".krv\"");
    EXPECT_EQ(fields_.Text(TextField::ScenarioName), "シナリオ");
    commands_.StartUpArgument("");
    commands_.StartUpArgument(source_);
    EXPECT_EQ(ui_.events.back(), kNotProject);

    // An image inside the source's folder is stored by its bare file name; one from elsewhere
    // leaves the field empty and shows a message.
    commands_.DropOnImageField(TextField::LargeIcon, {folder_.Path("icon.bmp")});
    EXPECT_EQ(fields_.Text(TextField::LargeIcon), "icon.bmp");
    commands_.DropOnImageField(TextField::TitlePicture, {"/elsewhere/title.bmp"});
    EXPECT_EQ(fields_.Text(TextField::TitlePicture), "");
    EXPECT_EQ(ui_.events.back(), std::string("message: ") + kNotInSourceFolderMessage);

    // An empty drop on the source field keeps its value, and with several files the first is taken
    // as it is.
    commands_.DropOnSourceField({});
    EXPECT_EQ(fields_.Text(TextField::SourceFile), source_);
    commands_.DropOnSourceField({"/b/new.txt", "/c"});
    EXPECT_EQ(fields_.Text(TextField::SourceFile), "/b/new.txt");
}

// The first dropped path is returned unchanged, spaces included, and an empty drop gives
// std::nullopt.
TEST(SourcePathFromDropTest, TakesTheFirstDroppedFileAndNothingWithoutFiles) {
    struct Case {
        std::vector<std::string> dropped;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"/novel/story.txt"}, "/novel/story.txt"},
        {{"/novel/a b.txt", "/other/c.txt"}, "/novel/a b.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SourcePathFromDrop(c.dropped), c.expected) << ::testing::PrintToString(c.dropped);
    }
}

}  // namespace
}  // namespace kora::testing
