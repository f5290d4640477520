/*
 * Runs FirstFailedCheck and FieldOutOfBounds against in-memory project fields that the fixture
 * fills so every check passes. Each case then breaks something and compares the message returned,
 * or its absence. Each case table runs in one test, calling SetUp again before each case so no
 * case sees another's changes. Further tests check that an unwritable output folder is reported
 * before a bad handheld name and that checking leaves the folder's files as they were. Outside
 * Windows, they also check that an output which is a symbolic link or a hard link to an input is
 * refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "compile/compile_messages.h"
#include "platform/file_helpers.h"
#include "project/compile_checks.h"
#include "tests/support/temp_folder.h"

namespace kora::testing {
namespace {

// A request that passes every check; each case breaks it in one or more ways.
class CompileChecksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The content is a single letter; these tests only need the files to be present.
        for (const char* file : {"story.txt", "icon.bmp", "title.bmp", "small.bmp"}) {
            WriteFile(folder_.Path(file), "x");
        }
        // The source is a full path, while the output and pictures are bare names looked for
        // beside the source. This is why a full path to the very icon.bmp written here is reported
        // missing.
        fields_.SetText(TextField::SourceFile, folder_.Path("story.txt"));
        fields_.SetText(TextField::OutputFile, "story.prc");
        fields_.SetText(TextField::CreatorId, "ABCD");
        fields_.SetText(TextField::ScenarioName, "名前");
        fields_.SetText(TextField::Author, "作者");
        fields_.SetText(TextField::CreationDate, "今日");
        fields_.SetText(TextField::PalmName, "パーム");
        fields_.SetText(TextField::LargeIcon, "icon.bmp");
        fields_.SetText(TextField::TitlePicture, "title.bmp");
        fields_.SetText(TextField::SmallIcon, "small.bmp");
        // A standalone build, the case in which the creator ID's length is checked.
        fields_.SetCheck(CheckField::Standalone, kChecked);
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

// Cases run in table order, each starting from the passing request, and expected is the first
// message FirstFailedCheck returns. The creator ID counts characters, not bytes, so four kana of
// eight bytes pass. A single blank counts as a scenario name, and _S is refused while _s is not.
const CheckCase kCases[] = {
    {"all pass", [](auto&, auto&) {}, nullptr},
    {"no source", [](auto& f, auto&) { Set(f, TextField::SourceFile, ""); }, kNoSourceMessage},
    {"bare source name", [](auto& f, auto&) { Set(f, TextField::SourceFile, "story.txt"); },
     kSourceNotFullPathMessage},
#ifndef _WIN32
    // On Windows the backslash separates folders.
    {"backslash is no separator here",
     [](auto& f, auto&) { Set(f, TextField::SourceFile, "C:\\novel\\story.txt"); },
     kSourceNotFullPathMessage},
#endif
    {"no output", [](auto& f, auto&) { Set(f, TextField::OutputFile, ""); }, kNoOutputMessage},
    {"creator of three", [](auto& f, auto&) { Set(f, TextField::CreatorId, "ABC"); },
     kCreatorIdMessage},
    {"creator of four characters, eight bytes",
     [](auto& f, auto&) { Set(f, TextField::CreatorId, "あいうえ"); }, nullptr},
    {"creator of three in a data build",
     [](auto& f, auto&) {
         // Three characters fail only for a standalone build; unchecking Standalone lets the same
         // ID pass.
         Set(f, TextField::CreatorId, "ABC");
         f.SetCheck(CheckField::Standalone, kUnchecked);
     },
     nullptr},
    {"no scenario name", [](auto& f, auto&) { Set(f, TextField::ScenarioName, ""); },
     kNoScenarioNameMessage},
    {"a blank is not empty", [](auto& f, auto&) { Set(f, TextField::ScenarioName, " "); }, nullptr},
    {"no author", [](auto& f, auto&) { Set(f, TextField::Author, ""); }, kNoAuthorMessage},
    {"no date", [](auto& f, auto&) { Set(f, TextField::CreationDate, ""); }, kNoDateMessage},
    {"no palm name", [](auto& f, auto&) { Set(f, TextField::PalmName, ""); }, kNoPalmNameMessage},
    {"no large icon", [](auto& f, auto&) { Set(f, TextField::LargeIcon, ""); },
     kNoLargeIconMessage},
    {"no title picture", [](auto& f, auto&) { Set(f, TextField::TitlePicture, ""); },
     kNoTitlePictureMessage},
    {"no small icon", [](auto& f, auto&) { Set(f, TextField::SmallIcon, ""); },
     kNoSmallIconMessage},
    {"small icon missing", [](auto& f, auto&) { Set(f, TextField::SmallIcon, "gone.bmp"); },
     kSmallIconMissingMessage},
    {"large icon in another folder",
     [](auto& f, auto& d) { Set(f, TextField::LargeIcon, d.Path("icon.bmp")); },
     kLargeIconMissingMessage},
    {"title picture missing", [](auto& f, auto&) { Set(f, TextField::TitlePicture, "gone.bmp"); },
     kTitlePictureMissingMessage},
    {"name ends in _S", [](auto& f, auto&) { Set(f, TextField::PalmName, "ABC_S"); },
     kPalmNameMessage},
    {"name ends in _s", [](auto& f, auto&) { Set(f, TextField::PalmName, "ABC_s"); }, nullptr},
    {"name of 29 characters",
     [](auto& f, auto&) { Set(f, TextField::PalmName, std::string(29, 'a')); }, nullptr},
    {"name of 30 characters",
     [](auto& f, auto&) { Set(f, TextField::PalmName, std::string(30, 'a')); }, kPalmNameMessage},
    // The save database adds "_S" to the name, within the 31 bytes there are.
    {"name of 14 Japanese characters and a letter, 29 bytes",
     [](auto& f, auto&) { Set(f, TextField::PalmName, "あいうえおかきくけこさしすせA"); }, nullptr},
    {"name of 15 Japanese characters, 30 bytes",
     [](auto& f, auto&) { Set(f, TextField::PalmName, "あいうえおかきくけこさしすせそ"); },
     kPalmNameMessage},
    {"name of 16 Japanese characters, 32 bytes",
     [](auto& f, auto&) { Set(f, TextField::PalmName, "あいうえおかきくけこさしすせそた"); },
     kPalmNameMessage},
    {"several faults: the first is reported",
     [](auto& f, auto&) {
         // The author is checked before the handheld name, so only the author's message comes
         // back.
         Set(f, TextField::Author, "");
         Set(f, TextField::PalmName, "");
     },
     kNoAuthorMessage},
};

TEST_F(CompileChecksTest, EachCheckInItsOrder) {
    for (const CheckCase& c : kCases) {
        // Re-running SetUp resets every field the cases touch, Standalone included, before the
        // next case.
        SetUp();
        c.arrange(fields_, folder_);
        const std::optional<std::string> failed = FirstFailedCheck(fields_);
        // A null expected means the request must pass all checks.
        if (c.expected == nullptr) {
            EXPECT_EQ(failed, std::nullopt) << c.name;
        } else {
            EXPECT_EQ(failed, std::optional<std::string>(c.expected)) << c.name;
        }
    }
}

// Each field has a bound a damaged or hand-edited project cannot pass: the
// message names the field, and the first field out of bounds is the one.
TEST_F(CompileChecksTest, FieldsOutOfBoundsAreRefusedNamingTheField) {
    // 253 ASCII bytes plus one kanji, two bytes in Shift-JIS, make exactly 255; one more letter
    // makes the 256 of the next case.
    const std::string kanji255 = std::string(253, 'a') + "名";  // 255 bytes of Shift-JIS
    struct Case {
        TextField field;
        std::string text;
        std::string expected;  // empty: within bounds
    };
    // Length over 255 bytes and line breaks or control characters, tab and DEL included, are
    // refused in the named text fields. The message gives the full byte count, 52428800 for the 50
    // MiB author.
    const Case cases[] = {
        {TextField::ScenarioName, kanji255, ""},
        {TextField::ScenarioName, kanji255 + "a",
         "「シナリオ名」が長すぎます (Shift-JISで255バイトまで、256バイトあります)"},
        {TextField::Author, std::string(50 * 1024 * 1024, 'x'),
         "「作者名」が長すぎます (Shift-JISで255バイトまで、52428800バイトあります)"},
        {TextField::CreationDate, "2026/12/12\r\n 0 ", "「作成日時」に改行や制御文字は使えません"},
        {TextField::Author, "ソラ\t工房", "「作者名」に改行や制御文字は使えません"},
        {TextField::PalmName, "A\x7F", "「パーム上での名前」に改行や制御文字は使えません"},
        {TextField::OutputFile, "story\n.prc", "「出力ファイル」に改行や制御文字は使えません"},
        {TextField::LargeIcon, "icon\t.bmp", ""},  // a tab is a file name's own
    };
    for (const Case& c : cases) {
        SetUp();
        fields_.SetText(c.field, c.text);
        const std::optional<std::string> out = FieldOutOfBounds(fields_);
        // Only the first 20 characters of the text are printed on failure, which keeps the 50 MiB
        // case readable.
        EXPECT_EQ(out.value_or(""), c.expected) << c.text.substr(0, 20);
        if (!c.expected.empty()) {
            // A field out of bounds also stops the full check, with the same message.
            EXPECT_EQ(FirstFailedCheck(fields_).value_or(""), c.expected) << c.text.substr(0, 20);
        }
    }
}

TEST_F(CompileChecksTest, UnwritableFolderIsReportedBeforeTheNameAndLeavesNothing) {
    // The output's folder is a file, so nothing can be made in it; a file
    // of the old write test's name is the user's and stays.
    WriteFile(folder_.Path("out"), "a file");
    // It must keep its content, which the folder comparison below shows.
    WriteFile(folder_.Path("story.txt.tempkrvx"), "the user's own");
    fields_.SetText(TextField::OutputFile, std::string("out") + kPathSeparator + "story.prc");
    // A bad handheld name as well, to show that the folder fault is reported first.
    fields_.SetText(TextField::PalmName, "ABC_S");
    const auto before = FolderContents(folder_.Path());

    EXPECT_EQ(FirstFailedCheck(fields_), std::optional<std::string>(kFolderNotWritableMessage));
    // An unchanged listing means no write-test file was left behind and the user's file was not
    // replaced.
    EXPECT_EQ(FolderContents(folder_.Path()), before);
}

TEST_F(CompileChecksTest, PassingChecksLeaveNoWriteTestFile) {
    const auto before = FolderContents(folder_.Path());
    EXPECT_EQ(FirstFailedCheck(fields_), std::nullopt);
    // Passing checks also leave the folder exactly as it was.
    EXPECT_EQ(FolderContents(folder_.Path()), before);
}

#ifndef _WIN32
// A link or a second name at the output would have the build write over
// what it leads to; each is refused with a message naming the file, and
// nothing is changed.
TEST_F(CompileChecksTest, OutputThatIsALinkOrAnInputIsRefusedNamingIt) {
    namespace fs = std::filesystem;
    WriteFile(folder_.Path("story.txt.krv"), "project");
    WriteFile(folder_.Path("home.txt"), "the user's own");
    // The full path of the output, which the link messages name.
    const std::string output = folder_.Path("x.prc");
    struct Case {
        const char* target;
        bool hard;  // a second name of the file rather than a link
        std::string expected;
    };
    // A symbolic link is refused whatever it leads to, even a target that does not exist. A hard
    // link to an input is refused with the input's path instead. Each message is the base text, CR
    // LF, then the path.
    const Case cases[] = {
        {"story.txt.krv", false, std::string(kOutputIsLinkMessage) + "\r\n" + output},
        {"icon.bmp", false, std::string(kOutputIsLinkMessage) + "\r\n" + output},
        {"home.txt", false, std::string(kOutputIsLinkMessage) + "\r\n" + output},
        {"gone.prc", false, std::string(kOutputIsLinkMessage) + "\r\n" + output},
        {"story.txt.krv", true,
         std::string(kOutputIsInputMessage) + "\r\n" + folder_.Path("story.txt.krv")},
        {"title.bmp", true,
         std::string(kOutputIsInputMessage) + "\r\n" + folder_.Path("title.bmp")},
    };
    fields_.SetText(TextField::OutputFile, "x.prc");
    for (const Case& c : cases) {
        // The previous case's link is removed first, since making a link fails when the name is
        // taken.
        fs::remove(output);
        if (c.hard) {
            fs::create_hard_link(folder_.Path(c.target), output);
        } else {
            fs::create_symlink(folder_.Path(c.target), output);
        }
        // Taken after the link is made, so only a change made by the check itself would show.
        const auto before = FolderContents(folder_.Path());
        EXPECT_EQ(FirstFailedCheck(fields_), std::optional<std::string>(c.expected)) << c.target;
        EXPECT_EQ(FolderContents(folder_.Path()), before) << c.target;
    }
}
#endif

}  // namespace
}  // namespace kora::testing
