// A checked project checks the source korac build would compile: the one its
// source field names, or the one beside the project file when that is gone.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "check/scenario_check.h"
#include "platform/shift_jis.h"
#include "project/project_fields.h"
#include "project/project_file.h"
#include "tests/support/bmp_file.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/temp_folder.h"

namespace kora {
namespace {

using testing::TempFolder;
using testing::WriteFile;

// The files of a report that carry a missing-label error.
std::vector<std::string> FilesWithMissingLabel(const CheckReport& report) {
    std::vector<std::string> files;
    for (const FileFinding& finding : report.Findings)
        if (finding.Finding.Code == "E-label-missing") files.push_back(finding.File);
    return files;
}

TEST(CheckProjectTest, ChecksTheSourceTheProjectCompiles) {
    const std::string clean = "：はじめ\r\nこんにちは\r\n#END\r\n";
    const std::string broken = "：はじめ\r\n#JUMP どこにもない\r\n";
    struct Case {
        bool recorded_exists;
        const char* expected;  // which file holds the broken scenario and is checked
    };
    for (const Case c : {Case{false, "story.txt"}, Case{true, "elsewhere.txt"}}) {
        TempFolder folder;
        const std::string beside = folder.Path("story.txt");
        const std::string recorded = folder.Path("elsewhere.txt");
        WriteFile(beside, *Utf8ToShiftJis(c.recorded_exists ? clean : broken));
        if (c.recorded_exists) WriteFile(recorded, *Utf8ToShiftJis(broken));
        InMemoryProjectFields fields;
        fields.SetText(TextField::SourceFile, recorded);
        WriteFile(beside + ".krv", *EncodeProjectFile(fields));

        const std::vector<std::string> files = FilesWithMissingLabel(CheckProject(beside + ".krv"));

        ASSERT_EQ(files.size(), 1u) << c.expected;
        EXPECT_EQ(files[0], folder.Path(c.expected));
    }
}

// A check-box line edited by hand into something that is no number still
// loads (as unchecked), and the check says so at its line of the project file.
TEST(CheckProjectTest, StateLineWithoutANumberIsAWarningAtItsLine) {
    struct Case {
        const char* colour_line;
        const char* vertical_line;
        std::vector<int> lines;  // the lines warned about
        const char* first_message;
    };
    const Case cases[] = {
        {" 0 ", " 1 ", {}, ""},
        {" 0 ", " 2.4 ", {}, ""},
        {" 0 ", "縦", {12}, "「縦書きモード」の行が数ではありません: 「縦」"},
        {"yes", " 1 ", {11}, "「16bit拡張を使用する」の行が数ではありません: 「yes」"},
        {"", " -x ", {11, 12}, "「16bit拡張を使用する」の行が数ではありません: 「」"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string source = folder.Path("story.txt");
        WriteFile(source, *Utf8ToShiftJis("：はじめ\r\nこんにちは\r\n#END\r\n"));
        std::string project;
        for (const char* line : {"story.txt", "story.prc", "ABCD", "名", "作者", "2026", "名",
                                 "icon.bmp", "title.bmp", "icon_small.bmp"})
            project += std::string(line) + "\r\n";
        project += std::string(c.colour_line) + "\r\n" + c.vertical_line + "\r\n";
        WriteFile(source + ".krv", *Utf8ToShiftJis(project));

        std::vector<int> lines;
        std::string first_message;
        for (const FileFinding& f : CheckProject(source + ".krv").Findings) {
            if (f.Finding.Code != "W-project-state-not-number") continue;
            EXPECT_EQ(f.File, source + ".krv");
            EXPECT_EQ(f.Finding.Level, Severity::kWarning);
            lines.push_back(f.Finding.Place.Line);
            if (first_message.empty()) first_message = f.Finding.Message;
        }
        EXPECT_EQ(lines, c.lines) << c.vertical_line;
        EXPECT_EQ(first_message, c.first_message) << c.vertical_line;
    }
}

// The launcher shows a large icon at 32x32 and a small one at 15x9; a title
// picture beyond the screen is cut. Each is told at its field, with the
// size found and the size expected.
TEST(CheckProjectTest, IconsAndTitlePictureOfTheWrongSizeAreWarnedAtTheirFields) {
    TempFolder folder;
    const std::string source = folder.Path("story.txt");
    WriteFile(source, *Utf8ToShiftJis(":はじめ\r\nこんにちは\r\n#END\r\n"));
    auto grey = [](int, int) { return 0x808080u; };
    WriteFile(folder.Path("big_icon.bmp"), testing::WriteBmp(testing::PaintedImage(24, 24, grey)));
    WriteFile(folder.Path("title.bmp"), testing::WriteBmp(testing::PaintedImage(200, 160, grey)));
    WriteFile(folder.Path("small.bmp"), testing::WriteBmp(testing::PaintedImage(15, 9, grey)));
    InMemoryProjectFields fields;
    const char* texts[] = {"story.txt", "story.prc", "ABCD",         "名",        "作者",
                           "2026",      "名",        "big_icon.bmp", "title.bmp", "small.bmp"};
    for (int field = 1; field <= 10; ++field)
        fields.SetText(static_cast<TextField>(field), texts[field - 1]);
    WriteFile(source + ".krv", *EncodeProjectFile(fields));

    std::vector<std::pair<int, std::string>> warnings;
    for (const FileFinding& f : CheckProject(source + ".krv").Findings)
        if (f.Finding.Level == Severity::kWarning)
            warnings.emplace_back(f.Finding.Place.Line, f.Finding.Message);

    const std::vector<std::pair<int, std::string>> expected = {
        {8, "アイコン(大)「big_icon.bmp」は 24x24 です。アイコン(大)は 32x32 です"},
        {9, "タイトル画像「title.bmp」は 200x160 で、画面 (160x160) より大きいです"},
    };
    EXPECT_EQ(warnings, expected);
}

// A long-running checker keeps what a picture's check found until the file's
// size or modification time changes.
TEST(CheckProjectTest, PictureJudgementsAreKeptUntilTheFileChanges) {
    TempFolder folder;
    const std::string source = folder.Path("story.txt");
    const std::string story = *Utf8ToShiftJis(":はじめ\n#PICTURE bg.bmp\n#END\n");
    WriteFile(source, story);
    const std::string picture = folder.Path("bg.bmp");
    PictureJudgements judgements;
    const auto messages = [&](bool remembered) {
        const HeldSource held{story, nullptr, remembered ? &judgements : nullptr};
        std::vector<std::string> found;
        for (const FileFinding& f : CheckSource(source, &held).Findings)
            found.push_back(f.Finding.Message);
        return found;
    };
    // Larger than the screen: a warning naming its size.
    WriteFile(picture, testing::PlainBmp(200, 160));
    const std::vector<std::string> wide = messages(true);
    ASSERT_EQ(wide, messages(false));
    // The same number of bytes and the same time: the judgement is kept.
    const auto time = std::filesystem::last_write_time(picture);
    WriteFile(picture, testing::PlainBmp(160, 200));
    std::filesystem::last_write_time(picture, time);
    EXPECT_NE(messages(false), wide);
    EXPECT_EQ(messages(true), wide);
    // Another size: judged again.
    WriteFile(picture, testing::PlainBmp(100, 100));
    EXPECT_EQ(messages(true), messages(false));
    EXPECT_NE(messages(true), wide);
}

}  // namespace
}  // namespace kora
