// korac translate end to end: arguments in, exit status, script and standard error out.
#include "tests/cli/korac_run.h"
#include "tests/translator/translation_fixture.h"
#include "version.h"

namespace kora::testing {
namespace {

// status is korac's exit status.
struct CommandResult {
    int status;
    std::string output;  // standard error, or standard output where the test asks
};

// Standard error is the default because most tests here look at korac's messages; --version and
// help write to standard output.
CommandResult Korac(const std::vector<std::string>& arguments, bool capture_stdout = false) {
    const ProgramRun run = RunKorac(arguments);
    return {run.exit_status, capture_stdout ? run.output : run.errors};
}

class KoracTranslateTest : public TranslationTest {};

// The script is written beside the source as source_ + ".RCP", in Shift-JIS, and is decoded to
// UTF-8 before it is searched.
TEST_F(KoracTranslateTest, WritesTheScriptWithTheSettingsAsACompileCapturesThem) {
    TouchImage("ソフト.bmp");
    WriteSource({":a", "#PICTURE ソフト.bmp"});
    const CommandResult result =
        Korac({"translate", source_, "--scenario-name", "表示", "--author", "A", "--date", "D",
               "--palm-name", "表", "--no-large-icon", "--small-icon", "s.bmp", "--title-picture",
               "t.bmp", "--vertical", "--color16"});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(result.output, "");
    std::ifstream in(source_ + ".RCP", std::ios::binary);
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A script that does not decode becomes empty text, so the searches below fail instead of the
    // test stopping.
    const std::string utf8 = ShiftJisToUtf8(script).value_or("");
    // rfind at 0 equal to 0 means the script begins with the small icon line.
    EXPECT_EQ(utf8.rfind("SMALLICONFAMILY \"s.bmp\"", 0), 0u);
    EXPECT_NE(utf8.find("BITMAPCOLOR16K ID 3000 \"t.bmp\" COMPRESS\r\n"), std::string::npos);
    // The second Shift-JIS byte of 表 and of ソ is the backslash byte, so the script is expected to
    // carry an extra backslash after each; in the line that follows, the palm name 表 alone ends in
    // that escape just before its closing quote.
    EXPECT_NE(utf8.find("Title \"表\\示\"\r\n"), std::string::npos);
    EXPECT_NE(utf8.find("\"表\\示\" \"A\" \"D\" \"表\\\" \r\n"), std::string::npos);
    EXPECT_NE(utf8.find("BITMAPCOLOR16K ID 3001 \"ソ\\フト.bmp\" COMPRESS\r\n"), std::string::npos);
}

// Status 4 means the translation stopped: first a line for editors, then the translator's own log
// lines, and no .RCP file.
TEST_F(KoracTranslateTest, ErrorsGiveTheEditorLineThenTheLogAndNoScript) {
    WriteSource({":a", "#JUMP b", ":c", "#NOSUCH"});
    CommandResult result = Korac({"translate", source_});
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(result.output, source_ +
                                 ":4:1: error: コマンド「#NOSUCH」はありません\n"
                                 "Line 4: コマンドが不正です\n"
                                 "トランスレーションを中断します\n");
    EXPECT_FALSE(std::filesystem::exists(source_ + ".RCP"));

    WriteSource({":a", "#JUMP b"});
    result = Korac({"translate", source_});
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(result.output, source_ +
                                 ":2:7: error: ラベル「b」が見つかりません (#JUMP)\n"
                                 "Scene(a)中に呼び出されたラベルが見つかりませんでした\n"
                                 "トランスレーションを中断します\n");
    EXPECT_FALSE(std::filesystem::exists(source_ + ".RCP"));

    // A setting outside Shift-JIS has no source line, so the editor line has only the path before
    // ": error:".
    result = Korac({"translate", source_, "--author", "Zoë"});
    EXPECT_EQ(result.status, 4);
    EXPECT_EQ(result.output, source_ +
                                 ": error: Shift-JISで表せない文字が設定にあります: 作者: Zoë\n"
                                 "Shift-JISで表せない文字が設定にあります: 作者: Zoë\n"
                                 "トランスレーションを中断します\n");
}

// A vertical story cuts its text into shorter items than a horizontal one:
// the error is placed where the translation, vertical, found it.
TEST_F(KoracTranslateTest, AVerticalStoryIsPlacedAsItWasRead) {
    // With the label lines filling the scene limit, the long text line is line kSceneCountLimit +
    // 1; read vertically it needs one more scene than allowed, and the error names that line
    // (1901) with the limit 1900.
    std::vector<std::string> lines;
    for (int i = 0; i < kSceneCountLimit; ++i) lines.push_back(":s" + std::to_string(i));
    // 348 items across, 400 down: a second scene only when vertical.
    lines.push_back(std::string(16000, 'a'));
    WriteSource(lines);
    EXPECT_EQ(Korac({"translate", source_}).status, 0);
    const CommandResult result = Korac({"translate", source_, "--vertical"});
    EXPECT_EQ(result.status, 4);
    // Only the first, editor-style line of the output is compared.
    EXPECT_EQ(result.output.substr(0, result.output.find('\n') + 1),
              source_ + ":1901: error: 自動分割も含めたラベル数が多すぎます (最大 1900)\n");
}

// Each usage mistake gives status 2 and exactly one line that points to korac --help.
TEST_F(KoracTranslateTest, WrongCommandLinesGetOneUsageLine) {
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"translate"}, "korac: no source file given (see korac --help)\n"},
        {{"translate", "a.txt", "--bogus"}, "korac: unknown option --bogus (see korac --help)\n"},
        {{"translate", "a.txt", "--author"},
         "korac: option --author needs a value (see korac --help)\n"},
        {{"frobnicate"}, "korac: unknown command frobnicate (see korac --help)\n"},
        {{}, "korac: no command given (see korac --help)\n"},
    };
    for (const auto& c : cases) {
        const CommandResult result = Korac(c.arguments);
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_EQ(result.output, c.message);
    }
}

// --version prints VersionMessage and a newline on standard output; help for a command exits 0 and
// shows that command's usage line.
TEST_F(KoracTranslateTest, VersionAndHelp) {
    EXPECT_EQ(Korac({"--version"}, true).output, VersionMessage() + "\n");
    const CommandResult help = Korac({"help", "translate"}, true);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("korac translate SOURCE"), std::string::npos);
}

}  // namespace
}  // namespace kora::testing
