// korac new and korac's help: the project file it writes, the starter files,
// the refusal to replace a project, and the help for every subcommand.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/file_helpers.h"
#include "platform/shift_jis.h"
#include "project/project_file.h"
#include "tests/cli/korac_run.h"
#include "tests/support/temp_folder.h"

namespace kora::testing {
namespace {

namespace fs = std::filesystem;

// What one korac run gave: its exit status, standard output and standard error, under shorter
// names for the tests below.
struct Result {
    int status = -1;
    std::string out, err;
};

// Each test gets a fresh temporary folder with a novel folder inside, and korac runs as a separate
// program through RunKorac.
class KoracTest : public ::testing::Test {
  protected:
    Result Korac(const std::vector<std::string>& arguments) {
        const ProgramRun run = RunKorac(arguments);
        return {run.exit_status, run.output, run.errors};
    }

    // Reads the project file written beside the source, named source plus .krv. A decoding failure
    // is recorded as a test failure, but the fields are still returned, so later checks report
    // what was read.
    InMemoryProjectFields Project(const std::string& source) {
        InMemoryProjectFields fields;
        EXPECT_TRUE(DecodeProjectFile(ReadFile(source + ".krv"), fields));
        return fields;
    }

    TempFolder folder_;
    // Built from folder_, so it must stay declared after folder_; the trailing separator lets file
    // names be appended directly.
    const std::string novel_ = folder_.Path("novel") + kPathSeparator;
    void SetUp() override { fs::create_directories(novel_); }
};

// Only the source and author are given. The output name and the scenario and handheld names come
// from the source's stem, the creator ID defaults to krTm, and the three picture names are the
// starter files written beside the source.
TEST_F(KoracTest, NewFillsWhatIsNotGivenAndWritesTheStarterFiles) {
    const Result result = Korac({"new", novel_ + "story.txt", "--author", "ソラ工房"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("next: korac build " + novel_ + "story.txt.krv\n"),
              std::string::npos);

    const InMemoryProjectFields fields = Project(novel_ + "story.txt");
    EXPECT_EQ(fields.Text(TextField::SourceFile), novel_ + "story.txt");
    EXPECT_EQ(fields.Text(TextField::OutputFile), "story.prc");
    EXPECT_EQ(fields.Text(TextField::CreatorId), "krTm");
    EXPECT_EQ(fields.Text(TextField::ScenarioName), "story");
    EXPECT_EQ(fields.Text(TextField::Author), "ソラ工房");
    // Only the shape is checked, a 20xx year and plausible month and day digits, since the date is
    // the day of the run.
    EXPECT_TRUE(std::regex_match(fields.Text(TextField::CreationDate),
                                 std::regex("20[0-9]{2}/[01][0-9]/[0-3][0-9]")))
        << fields.Text(TextField::CreationDate);
    EXPECT_EQ(fields.Text(TextField::PalmName), "story");
    EXPECT_EQ(fields.Text(TextField::LargeIcon), "icon.bmp");
    EXPECT_EQ(fields.Text(TextField::TitlePicture), "title.bmp");
    EXPECT_EQ(fields.Text(TextField::SmallIcon), "icon_small.bmp");

    // The starter scenario: Shift-JIS, CR LF, two scenes and a choice.
    const std::optional<std::string> story = ShiftJisToUtf8(ReadFile(novel_ + "story.txt"));
    ASSERT_TRUE(story.has_value());
    EXPECT_NE(story->find("\r\n:はじまり\r\n"), std::string::npos);
    EXPECT_NE(story->find("\r\n:丘\r\n"), std::string::npos);
    EXPECT_NE(story->find("\r\n#二択選択肢 "), std::string::npos);
    for (const char* picture : {"icon.bmp", "title.bmp", "icon_small.bmp"}) {
        // Each starter picture begins with BM, the signature of a Windows bitmap file.
        EXPECT_EQ(ReadFile(novel_ + picture).substr(0, 2), "BM") << picture;
    }
}

// The next step is printed so that pasting it runs it, blanks and all.
TEST_F(KoracTest, NewQuotesTheNextStepAsTheSystemsCommandLineNeeds) {
    const std::string folder = folder_.Path("マイ 小説") + kPathSeparator;
    // The path is converted from UTF-8 before the folder is made, since the name holds Japanese
    // and a blank.
    fs::create_directories(PathFromUtf8(folder));
    const Result result = Korac({"new", folder + "物語.txt"});
    ASSERT_EQ(result.status, 0) << result.err;
#ifdef _WIN32
    // On Windows the pasted path is wrapped in double quotes.
    const std::string next = "next: korac build \"" + folder + "物語.txt.krv\"\n";
#else
    // POSIX shells take the path in single quotes.
    const std::string next = "next: korac build '" + folder + "物語.txt.krv'\n";
#endif
    EXPECT_NE(result.out.find(next), std::string::npos) << result.out;
}

TEST_F(KoracTest, NewTakesTheFieldsGivenAndKeepsTheAuthorsFiles) {
    WriteFile(novel_ + "mine.txt", "my story");
    WriteFile(novel_ + "big.bmp", "my icon");
    const std::string long_name =
        "とても長い題名のシナリオでパーム上の名前の上限を超えてしまうもの";
    // The project is named here by its .krv path, and Project reads the same mine.txt.krv, so
    // either name leads to one project.
    const Result result = Korac({"new", novel_ + "mine.txt.krv", "--scenario-name", long_name,
                                 "--output", "out.prc", "--creator-id", "MINE", "--date", "昔々",
                                 "--large-icon", "big.bmp", "--vertical", "--color16"});
    ASSERT_EQ(result.status, 0) << result.err;
    const InMemoryProjectFields fields = Project(novel_ + "mine.txt");
    EXPECT_EQ(fields.Text(TextField::OutputFile), "out.prc");
    EXPECT_EQ(fields.Text(TextField::CreatorId), "MINE");
    EXPECT_EQ(fields.Text(TextField::CreationDate), "昔々");
    EXPECT_EQ(fields.Text(TextField::ScenarioName), long_name);
    // As many whole characters as 29 bytes of Shift-JIS hold.
    EXPECT_EQ(*Utf8ToUnicode(fields.Text(TextField::PalmName)),
              Utf8ToUnicode(long_name)->substr(0, 14));
    EXPECT_EQ(fields.Check(CheckField::Vertical), kChecked);
    EXPECT_EQ(fields.Check(CheckField::Color16), kChecked);
    // Files already present keep their content, while a starter picture that was not named is
    // still written.
    EXPECT_EQ(ReadFile(novel_ + "mine.txt"), "my story");
    EXPECT_EQ(ReadFile(novel_ + "big.bmp"), "my icon");
    EXPECT_TRUE(fs::exists(novel_ + "icon_small.bmp"));
}

TEST_F(KoracTest, NewReplacesAProjectOnlyWithForce) {
    ASSERT_EQ(Korac({"new", novel_ + "story.txt", "--author", "A"}).status, 0);
    // A second new on the same source fails with status 2 and leaves the first project's author in
    // place.
    const Result refused = Korac({"new", novel_ + "story.txt", "--author", "B"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err,
              "korac: " + novel_ + "story.txt.krv already exists; --force replaces it\n");
    EXPECT_EQ(Project(novel_ + "story.txt").Text(TextField::Author), "A");

    EXPECT_EQ(Korac({"new", novel_ + "story.txt", "--author", "B", "--force"}).status, 0);
    EXPECT_EQ(Project(novel_ + "story.txt").Text(TextField::Author), "B");
}

TEST_F(KoracTest, NewRefusesWhatItCannotWrite) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    // Every case must fail with status 2 before writing anything. The cases are: no source, an
    // option without its value, an unknown option, a folder that does not exist, a character
    // outside Shift-JIS, a line break or escape code in a field, a 256-byte scenario name, a
    // handheld name ending in _S, and a handheld name of 15 two-byte characters, 30 bytes.
    const Case cases[] = {
        {{"new"}, "korac: no source file given (see korac --help)\n"},
        {{"new", novel_ + "a.txt", "--author"},
         "korac: option --author needs a value (see korac --help)\n"},
        {{"new", novel_ + "a.txt", "--nope"}, "korac: unknown option --nope (see korac --help)\n"},
        {{"new", novel_ + "no" + kPathSeparator + "a.txt"},
         "korac: the folder " + novel_ + "no" + kPathSeparator + " does not exist\n"},
        {{"new", novel_ + "a.txt", "--author", "作者😀"},
         "korac: a field holds a character Shift-JIS cannot represent\n"},
        {{"new", novel_ + "a.txt", "--author", "ソラ\r\n工房"},
         "korac: 「作者名」に改行や制御文字は使えません\n"},
        {{"new", novel_ + "a.txt", "--date", "\x1b[2J"},
         "korac: 「作成日時」に改行や制御文字は使えません\n"},
        {{"new", novel_ + "a.txt", "--scenario-name", std::string(256, 'a')},
         "korac: 「シナリオ名」が長すぎます (Shift-JISで255バイトまで、256バイトあります)\n"},
        {{"new", novel_ + "a.txt", "--palm-name", "ABC_S"},
         "korac: --palm-name ABC_S: it ends in _S, which the player's save database adds\n"},
        {{"new", novel_ + "a.txt", "--palm-name", "あいうえおかきくけこさしすせそ"},
         "korac: --palm-name あいうえおかきくけこさしすせそ: it is 30 bytes of Shift-JIS; the "
         "handheld holds 29 bytes (29 characters)\n"},
    };
    for (const Case& c : cases) {
        const Result result = Korac(c.arguments);
        EXPECT_EQ(result.status, 2) << c.error;
        EXPECT_EQ(result.err, c.error);
    }
    // Checked after all cases: no refused run left a starter scenario or a project file.
    EXPECT_FALSE(fs::exists(novel_ + "a.txt"));
    EXPECT_FALSE(fs::exists(novel_ + "a.txt.krv"));
}

TEST_F(KoracTest, HelpListsEverySubcommandAndEachHasItsOwn) {
    const Result help = Korac({"--help"});
    EXPECT_EQ(help.status, 0);
#ifdef _WIN32
    // The reference travels beside the program, and the examples are
    // Windows paths.
    EXPECT_NE(help.out.find("scenario-language.html"), std::string::npos);
    EXPECT_NE(help.out.find("korac new \"%USERPROFILE%\\"), std::string::npos) << help.out;
#else
    EXPECT_NE(help.out.find("docs/scenario-language.md"), std::string::npos);
#endif
    // The Windows and short Unix ways of asking for help print the same text as --help.
    for (const char* asking : {"/?", "-?", "-h"})
        EXPECT_EQ(Korac({asking}).out, help.out) << asking;
    for (const char* command : {"new", "build", "translate", "help"}) {
        // Each subcommand appears at the start of an indented line of the overall help.
        EXPECT_NE(help.out.find("\n  " + std::string(command) + " "), std::string::npos) << command;
        const Result own = Korac({"help", command});
        EXPECT_EQ(own.status, 0) << command;
        EXPECT_EQ(own.out.rfind("Usage: korac " + std::string(command), 0), 0u) << own.out;
        // help X and X --help print the same text, which starts with that command's usage line.
        EXPECT_EQ(Korac({command, "--help"}).out, own.out) << command;
    }
    EXPECT_NE(Korac({"help", "new"}).out.find("--force"), std::string::npos);
    // An unknown command name after help fails with status 2.
    const Result unknown = Korac({"help", "frobnicate"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "korac: no command frobnicate (see korac --help)\n");
}

}  // namespace
}  // namespace kora::testing
