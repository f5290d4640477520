/*
 * Tests FirstFailedCheck against project fields that pass every check. Each row of a table alters
 * the fields or folder and names the message expected, or none. Two further tests check that an
 * unwritable folder is reported ahead of a name fault. They also check that the folder's contents
 * are unchanged afterwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "../support/temp_folder.h"
#include "compile_checks.h"
#include "compile_messages.h"

namespace kora::testing {
namespace {

// A request that passes every check; each case breaks it in one or more ways.
class CompileChecksTest : public ::testing::Test {
  protected:
    // Writes the files the source and picture fields name, so the missing-file checks pass. The
    // source is a full path into the temp folder, while the pictures are named without a folder.
    void SetUp() override {
        for (const char* file : {"story.txt", "icon.bmp", "title.bmp", "small.bmp"}) {
            WriteFile(folder_.Path(file), "x");
        }
        fields_.SetText(TextField::Text1, folder_.Path("story.txt"));
        fields_.SetText(TextField::Text2, "story.prc");
        fields_.SetText(TextField::Text3, "ABCD");
        fields_.SetText(TextField::Text4, "名前");
        fields_.SetText(TextField::Text5, "作者");
        fields_.SetText(TextField::Text6, "今日");
        fields_.SetText(TextField::Text7, "パーム");
        fields_.SetText(TextField::Text8, "icon.bmp");
        fields_.SetText(TextField::Text9, "title.bmp");
        fields_.SetText(TextField::Text10, "small.bmp");
        // Check4 starts checked; the three-character creator cases show the creator length is
        // enforced only while it stays so.
        fields_.SetCheck(CheckField::Check4, kChecked);
    }
    TempFolder folder_;
    InMemoryProjectFields fields_;
};

struct CheckCase {
    const char* name;
    std::function<void(InMemoryProjectFields&, const TempFolder&)> arrange;
    const char* expected;  // nullptr: every check passes
};

void Set(InMemoryProjectFields& f, TextField field, const std::string& text) {
    f.SetText(field, text);
}

// Several rules are pinned from both sides of their edge, such as 29 against 30 'a' characters for
// the palm name.
const CheckCase kCases[] = {
    {"all pass", [](auto&, auto&) {}, nullptr},
    {"no source", [](auto& f, auto&) { Set(f, TextField::Text1, ""); }, kNoSourceMessage},
    {"bare source name", [](auto& f, auto&) { Set(f, TextField::Text1, "story.txt"); },
     kSourceNotFullPathMessage},
    {"backslash is no separator here",
     [](auto& f, auto&) { Set(f, TextField::Text1, "C:\\novel\\story.txt"); },
     kSourceNotFullPathMessage},
    {"no output", [](auto& f, auto&) { Set(f, TextField::Text2, ""); }, kNoOutputMessage},
    {"creator of three", [](auto& f, auto&) { Set(f, TextField::Text3, "ABC"); },
     kCreatorIdMessage},
    {"creator of four characters, eight bytes",
     [](auto& f, auto&) { Set(f, TextField::Text3, "あいうえ"); }, nullptr},
    {"creator of three in a data build",
     [](auto& f, auto&) {
         // The same three-character creator that fails above is expected to pass once Check4 is
         // cleared.
         Set(f, TextField::Text3, "ABC");
         f.SetCheck(CheckField::Check4, kUnchecked);
     },
     nullptr},
    {"no scenario name", [](auto& f, auto&) { Set(f, TextField::Text4, ""); },
     kNoScenarioNameMessage},
    {"a blank is not empty", [](auto& f, auto&) { Set(f, TextField::Text4, " "); }, nullptr},
    {"no author", [](auto& f, auto&) { Set(f, TextField::Text5, ""); }, kNoAuthorMessage},
    {"no date", [](auto& f, auto&) { Set(f, TextField::Text6, ""); }, kNoDateMessage},
    {"no palm name", [](auto& f, auto&) { Set(f, TextField::Text7, ""); }, kNoPalmNameMessage},
    {"no large icon", [](auto& f, auto&) { Set(f, TextField::Text8, ""); }, kNoLargeIconMessage},
    {"no title picture", [](auto& f, auto&) { Set(f, TextField::Text9, ""); },
     kNoTitlePictureMessage},
    {"no small icon", [](auto& f, auto&) { Set(f, TextField::Text10, ""); }, kNoSmallIconMessage},
    {"small icon missing", [](auto& f, auto&) { Set(f, TextField::Text10, "gone.bmp"); },
     kSmallIconMissingMessage},
    {"large icon in another folder",
     [](auto& f, auto& d) { Set(f, TextField::Text8, d.Path("icon.bmp")); },
     kLargeIconMissingMessage},
    {"title picture missing", [](auto& f, auto&) { Set(f, TextField::Text9, "gone.bmp"); },
     kTitlePictureMissingMessage},
    {"name ends in _S", [](auto& f, auto&) { Set(f, TextField::Text7, "ABC_S"); },
     kPalmNameMessage},
    {"name ends in _s", [](auto& f, auto&) { Set(f, TextField::Text7, "ABC_s"); }, nullptr},
    {"name of 29 characters",
     [](auto& f, auto&) { Set(f, TextField::Text7, std::string(29, 'a')); }, nullptr},
    {"name of 30 characters",
     [](auto& f, auto&) { Set(f, TextField::Text7, std::string(30, 'a')); }, kPalmNameMessage},
    {"name of 15 Japanese characters, 30 bytes",
     [](auto& f, auto&) { Set(f, TextField::Text7, "あいうえおかきくけこさしすせそ"); }, nullptr},
    {"name of 16 Japanese characters, 32 bytes",
     [](auto& f, auto&) { Set(f, TextField::Text7, "あいうえおかきくけこさしすせそた"); },
     kPalmNameMessage},
    {"several faults: the first is reported",
     [](auto& f, auto&) {
         // Emptying both the author and the palm name expects only the author message, which fixes
         // the order of those two checks.
         Set(f, TextField::Text5, "");
         Set(f, TextField::Text7, "");
     },
     kNoAuthorMessage},
};

TEST_F(CompileChecksTest, EachCheckInItsOrder) {
    for (const CheckCase& c : kCases) {
        // SetUp runs again before every case so that a change one case made, including a cleared
        // check, does not carry into the next. It also rewrites the files in the same folder.
        SetUp();
        c.arrange(fields_, folder_);
        const std::optional<std::string> failed = FirstFailedCheck(fields_);
        if (c.expected == nullptr) {
            EXPECT_EQ(failed, std::nullopt) << c.name;
        } else {
            // The case name is streamed into any failure so it shows which row broke.
            EXPECT_EQ(failed, std::optional<std::string>(c.expected)) << c.name;
        }
    }
}

TEST_F(CompileChecksTest, UnwritableFolderIsReportedBeforeTheNameAndLeavesNothing) {
    // The write test's file name is taken by a folder, so it cannot be made.
    std::filesystem::create_directory(folder_.Path("story.txt.tempkrvx"));
    // The palm name is made invalid too, so the expected folder message shows that the folder
    // check comes first.
    fields_.SetText(TextField::Text7, "ABC_S");
    // The folder is listed before and after to show the failed check leaves no file behind.
    const auto before = FolderContents(folder_.Path());

    EXPECT_EQ(FirstFailedCheck(fields_), std::optional<std::string>(kFolderNotWritableMessage));
    EXPECT_EQ(FolderContents(folder_.Path()), before);
}

TEST_F(CompileChecksTest, PassingChecksLeaveNoWriteTestFile) {
    // On success too, the folder must hold the same entries afterwards.
    const auto before = FolderContents(folder_.Path());
    EXPECT_EQ(FirstFailedCheck(fields_), std::nullopt);
    EXPECT_EQ(FolderContents(folder_.Path()), before);
}

}  // namespace
}  // namespace kora::testing
