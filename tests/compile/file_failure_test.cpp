#include "compile/compile_messages.h"
#include "project/project_messages.h"
#include "tests/compile/tool_run_fixture.h"
#include "tests/support/failing_file_system.h"

namespace kora::testing {
namespace {

using Operation = FailingFileSystem::Operation;

// Each file operation of the compile failing in turn: its message names the
// file, the work folder still goes, IsBusy ends cleared, and nothing in the
// source folder changes (the old PRC included), except the project file the
// compile saves before it touches anything else.
TEST_F(ToolRunTest, EachFileFailureIsNamedCleanedUpAndTouchesNoUserFile) {
    WriteFile(novel_ + "story.prc", "earlier build");
    WriteFile(novel_ + "MINE.GRC", "my own resource");
    const std::string area = WorkArea();
    struct Case {
        Operation operation;
        std::string path_part;
        std::string message;
        std::string path;
        size_t tool_starts;
    };
    const Case cases[] = {
        {Operation::kWorkArea, area, kWorkFolderFailedMessage, area, 0},
        {Operation::kLockFolder, "novel", kWorkFolderFailedMessage, novel_, 0},
        {Operation::kMakeWorkFolder, area, kWorkFolderFailedMessage, area, 0},
        {Operation::kCopy, "MINE.GRC", kCopyFailedMessage, novel_ + "MINE.GRC", 0},
        {Operation::kCopy, "y2.grc", kCopyFailedMessage,
         program_ + "yokogaki" + kPathSeparator + "y2.grc", 0},
        {Operation::kInstall, "story.prc", kOutputReplaceFailedMessage, novel_ + "story.prc", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + " " + c.path_part);
        FailingFileSystem files;
        files.FailOn(c.operation, c.path_part);
        files_ = &files;
        std::filesystem::remove(log_);
        std::filesystem::remove(novel_ + "story.txt.krv");
        ui_.events.clear();
        ui_.answers = {true};
        const auto before = FolderContents(novel_);

        EXPECT_EQ(Compile(), CompileOutcome::kBuildFailed);

        EXPECT_EQ(ui_.events.back(), "message: " + c.message + "\r\n" + c.path);
        EXPECT_EQ(ToolStarts().size(), c.tool_starts);
        auto after = FolderContents(novel_);
        after.erase("story.txt.krv");
        EXPECT_EQ(after, before);
        EXPECT_FALSE(state_.IsBusy);
        EXPECT_TRUE(WorkFoldersLeft().empty());
        // A compile that made its work folder removed it.
        const bool made = c.operation == Operation::kCopy || c.operation == Operation::kInstall;
        EXPECT_EQ(files.removed_work_folders.size(), made ? 1u : 0u);
    }
    files_ = nullptr;
}

// The files the compile reads and writes itself: a source that cannot be read
// or a script that cannot be written fails the translation and names the file
// in the log; a project that cannot be saved is reported and the build goes
// on. None leaves a file behind.
TEST_F(ToolRunTest, EachFailedReadOrWriteIsReportedAndLeavesNoFile) {
    struct Case {
        Operation operation;
        std::string path_part;
        CompileOutcome outcome;
        std::string message;
        std::string log_part;
        bool project_current;
    };
    const Case cases[] = {
        {Operation::kRead, "story.txt", CompileOutcome::kTranslationFailed,
         std::string("message: ") + kTranslationFailedMessage, "story.txt: injected failure", true},
        {Operation::kWrite, "story.txt.RCP", CompileOutcome::kTranslationFailed,
         std::string("message: ") + kTranslationFailedMessage, "story.txt.RCP: injected failure",
         true},
        {Operation::kWrite, "story.txt.krv", CompileOutcome::kBuilt,
         std::string("message: ") + kProjectWriteFailedMessage, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path_part);
        FailingFileSystem files;
        files.FailOn(c.operation, c.path_part);
        files_ = &files;
        std::filesystem::remove(novel_ + "story.prc");
        std::filesystem::remove(novel_ + "story.txt.krv");
        ui_.events.clear();
        ui_.log.clear();
        const auto before = FolderContents(novel_);

        EXPECT_EQ(Compile(), c.outcome);

        EXPECT_THAT(ui_.events, ::testing::Contains(c.message));
        if (!c.log_part.empty()) {
            EXPECT_THAT(ui_.log, ::testing::Contains(::testing::HasSubstr(c.log_part)));
        }
        auto after = FolderContents(novel_);
        EXPECT_EQ(after.count("story.txt.krv"), c.project_current ? 1u : 0u);
        after.erase("story.prc");
        after.erase("story.txt.krv");
        EXPECT_TRUE(after == before) << "the source folder changed";
        EXPECT_EQ(state_.CurrentProject.empty(), !c.project_current);
        EXPECT_FALSE(state_.IsBusy);
        EXPECT_TRUE(WorkFoldersLeft().empty());
    }
    files_ = nullptr;
}

// The picture pass reads every picture through the compile's file layer: a
// picture that cannot be read fails the build before any tool runs, named
// at its field with the system's reason.
TEST_F(ToolRunTest, APictureThatCannotBeReadFailsTheBuildBeforeTheTools) {
    FailingFileSystem files;
    files.FailOn(Operation::kRead, "icon_small.bmp");
    files_ = &files;

    EXPECT_EQ(Compile(), CompileOutcome::kBuildFailed);

    EXPECT_THAT(ui_.log,
                ::testing::Contains(::testing::AllOf(::testing::HasSubstr("icon_small.bmp"),
                                                     ::testing::HasSubstr("injected failure"))));
    EXPECT_THAT(files.read_paths, ::testing::Contains(::testing::HasSubstr("icon.bmp")));
    EXPECT_TRUE(ToolStarts().empty());
    EXPECT_TRUE(WorkFoldersLeft().empty());
    files_ = nullptr;
}

// The reader looks its pictures up through the compile's file layer: a
// picture the lookup cannot see stops the translation, named in the log.
TEST_F(ToolRunTest, APictureTheLookupCannotSeeFailsTheTranslation) {
    WriteFile(novel_ + "story.txt", *Utf8ToShiftJis(":始まり\r\n#PICTURE title.bmp\r\n"));
    FailingFileSystem files;
    files.FailOn(Operation::kLookUp, "title.bmp");
    files_ = &files;

    EXPECT_EQ(Compile(), CompileOutcome::kTranslationFailed);

    EXPECT_THAT(ui_.log, ::testing::Contains(::testing::HasSubstr("story.txt:2:")));
    EXPECT_THAT(ui_.log, ::testing::Contains(::testing::HasSubstr("title.bmp")));
    EXPECT_TRUE(ToolStarts().empty());
    EXPECT_TRUE(WorkFoldersLeft().empty());
    files_ = nullptr;
}

}  // namespace
}  // namespace kora::testing
