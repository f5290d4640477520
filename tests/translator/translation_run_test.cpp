/*
 * Runs whole translations to pin down how the source is read and when a run stops. It covers which
 * lines are labels, comments, definitions or text; CR, LF and CR LF line ends; scenes split at 380
 * items; the scene limit; lines that cross the megabyte read blocks; and errors that each give a
 * code, a "Line N" log line and no script. SourceFaultTest covers faulty sources: quotes, NUL
 * bytes, byte order marks, UTF-16, UTF-8 without a mark, and lines that grow through definitions.
 * A failed run ends its log with "トランスレーションを中断します" and makes Translate return "".
 */
#include "tests/support/test_platform.h"
#include "tests/translator/translation_fixture.h"

namespace kora::testing {
namespace {

using Lines = std::vector<std::string>;

// Gives "" when times is zero or negative.
std::string Repeat(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

class TranslationRunTest : public TranslationTest {};

// The scene holds 4 items. The empty line, the comment and the three definitions write nothing. A
// leading space, a full-width colon or a full-width hash makes a line text. "#DEFINEX y 2" still
// defines y, as "[y]" becoming "2" shows.
TEST_F(TranslationRunTest, LineKindsAreToldByTheirFirstCharactersExactly) {
    WriteSource({":s", "", "// comment", " // not a comment", "：full-width colon",
                 "＃full-width hash", "#define x 1", "#DEFINEX y 2", "#定義 z 3", "[x][y][z]"});
    const std::string script = Translate();
    ASSERT_EQ(translator_.ErrorRisen, 0) << host_.lines[0];
    EXPECT_EQ(SceneLines(script)[0],
              "STRINGTABLE ID 4001 \"\" \"4\" \" // not a comment\" \"：full-width colon\" "
              "\"＃full-width hash\" \"[1][2][3]\" ");
}

TEST_F(TranslationRunTest, TextBeforeTheFirstLabelIsNotWritten) {
    WriteSource({"prologue", ":a", "body"});
    EXPECT_EQ(SceneLines(Translate())[0], "STRINGTABLE ID 4001 \"\" \"1\" \"body\" ");
}

// Bare LF, bare CR and CR LF each end a line, and so does the end of the file without one.
TEST_F(TranslationRunTest, LineEndsMayBeCrLfCrOrLf) {
    WriteBytes(source_, ":a\none\rtwo\r\nthree");
    EXPECT_EQ(SceneLines(Translate())[0],
              "STRINGTABLE ID 4001 \"\" \"3\" \"one\" \"two\" \"three\" ");
}

// After 379 one-item lines, "#JUMP a" adds 2 items, making 381 > 380, so it opens scene 4002:
// "#JUMP" "1" "t" is 3 items. Scene a is index 1, so the split scene is SceneTable[2], labelled
// kAutoSplitLabel. The third table is #END.
TEST_F(TranslationRunTest, SceneSplitsAutomaticallyAboveThreeHundredEightyItems) {
    // 379 one-item lines, then a command of two items: the split scene takes it whole.
    Lines source{":a"};
    for (int i = 0; i < 379; ++i) source.push_back("t");
    source.push_back("#JUMP a");
    source.push_back("t");
    WriteSource(source);
    const Lines scenes = SceneLines(Translate());
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[0], "STRINGTABLE ID 4001 \"\" \"379\" " + Repeat("\"t\" ", 379));
    EXPECT_EQ(scenes[1], "STRINGTABLE ID 4002 \"\" \"3\" \"#JUMP\" \"1\" \"t\" ");
    EXPECT_EQ(translator_.SceneTable[2].Label, kAutoSplitLabel);
}

// 380 items fit exactly, so only scene 4001 and the #END table are written.
TEST_F(TranslationRunTest, OneItemFillsASceneToExactlyThreeHundredEighty) {
    Lines source{":a"};
    for (int i = 0; i < 380; ++i) source.push_back("t");
    WriteSource(source);
    const Lines scenes = SceneLines(Translate());
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0].substr(0, 28), "STRINGTABLE ID 4001 \"\" \"380\"");
}

// The long line is cut into 381 items of 46 characters each. 380 fill 4001, and the last one
// shares 4002 with #CLS, giving the count "2".
TEST_F(TranslationRunTest, ALineOfMoreItemsThanASceneHoldsContinuesInSplitScenes) {
    // 381 * 46 characters cut into 381 items: 380 fill the scene, one opens the next.
    WriteSource({":a", Repeat("x", 381 * 46), "#CLS"});
    const Lines scenes = SceneLines(Translate());
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[0].substr(0, 28), "STRINGTABLE ID 4001 \"\" \"380\"");
    EXPECT_EQ(scenes[1], "STRINGTABLE ID 4002 \"\" \"2\" \"" + Repeat("x", 46) + "\" \"#CLS\" ");
}

// Scene 0 (before any label) fills with 380 items and is not written. The 381st "t" opens scene 1,
// which is table 4001, so label a becomes scene 2 and #JUMP a writes "2".
TEST_F(TranslationRunTest, SceneZeroOverflowOpensSceneOneBeforeTheFirstLabel) {
    Lines source;
    for (int i = 0; i < 381; ++i) source.push_back("t");
    source.push_back(":a");
    source.push_back("#JUMP a");
    WriteSource(source);
    const Lines scenes = SceneLines(Translate());
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[0], "STRINGTABLE ID 4001 \"\" \"1\" \"t\" ");
    EXPECT_EQ(scenes[1], "STRINGTABLE ID 4002 \"\" \"2\" \"#JUMP\" \"2\" ");
}

// A lone "#" is an invalid command. A missing picture before any label is still reported on its
// line. "#define a a" followed by "#define A 2" counts as a redefinition, so definition names are
// compared without regard to case.
TEST_F(TranslationRunTest, ErrorsStopTheRunWithTheirLineAndNoScript) {
    const struct {
        Lines source;
        int code;
        std::string first_log_line;
    } cases[] = {
        {{":a", "ok", "#NOSUCH", "", "// c"}, 4, "Line 3: コマンドが不正です"},
        {{":a", "#"}, 4, "Line 2: コマンドが不正です"},
        {{":a", "#JUMP"}, 7, "Line 2: 引数の数が不正です"},
        {{"#PICTURE missing.bmp"}, 5, "Line 1: 画像が見つかりません"},
        {{"#define a a", "#define A 2"}, 6, "Line 2: 定義が再定義されたかこれ以上定義できません"},
    };
    for (const auto& c : cases) {
        // Deleting the script from the previous case makes Translate's "" reflect this run alone.
        std::filesystem::remove(source_ + ".RCP");
        WriteSource(c.source);
        EXPECT_EQ(Translate(), "");
        EXPECT_EQ(translator_.ErrorRisen, c.code);
        EXPECT_EQ(host_.lines, (Lines{c.first_log_line, "トランスレーションを中断します"}));
    }
}

TEST_F(TranslationRunTest, LinesAcrossTheSourcesReadingBlocksKeepTheirTextAndNumbers) {
    // The source is read a megabyte at a time: one line runs across the first
    // boundary, and a CR LF stands across the second.
    constexpr size_t kBlock = 1 << 20;
    std::string bytes = ":a\r\n";
    const std::string across = ToShiftJis("ソ表") + std::string(20, 'x');
    bytes += std::string(kBlock - bytes.size() - 10, 'a') + "\r\n" + across + "\r\n";
    const size_t lines_so_far = 3;
    bytes += std::string(2 * kBlock - bytes.size() - 1, 'b') + "\r\n#NOSUCH\r\n";
    WriteBytes(source_, bytes);
    EXPECT_EQ(Translate(), "");
    EXPECT_EQ(host_.lines[0], "Line " + std::to_string(lines_so_far + 2) + ": コマンドが不正です");

    // Cutting the 9 bytes "#NOSUCH\r\n" lets the run succeed. ソ and 表 then show up escaped, with
    // nothing lost at the boundary.
    WriteBytes(source_, bytes.substr(0, bytes.size() - 9));
    const std::string script = Translate();
    ASSERT_EQ(translator_.ErrorRisen, 0);
    EXPECT_NE(script.find("\" \"ソ\\表\\" + std::string(20, 'x') + "\" "), std::string::npos);
}

// 1900 labels fit. Scenes 1 to 1900 take tables 4001 to 5900, and #END takes 5901. The 1901st
// label is refused on its own line.
TEST_F(TranslationRunTest, TheNineteenHundredFirstSceneIsRefused) {
    Lines source;
    for (int i = 0; i < 1901; ++i) source.push_back(":s" + std::to_string(i));
    WriteSource(source);
    EXPECT_EQ(Translate(), "");
    EXPECT_EQ(translator_.ErrorRisen, kTooManyScenes);
    EXPECT_EQ(host_.lines[0], "Line 1901: 自動分割も含めたラベル数が多すぎます");

    source.pop_back();
    WriteSource(source);
    EXPECT_NE(Translate().find("STRINGTABLE ID 5901 \"\" \"1\" \"#END\""), std::string::npos);
}

TEST_F(TranslationRunTest, BytesThatAreNotShiftJisStopTheRunOnTheirLine) {
    WriteBytes(source_, ":a\r\nok\r\nbad \x81\r\n");
    EXPECT_EQ(Translate(), "");
    EXPECT_EQ(translator_.ErrorRisen, kInvalidShiftJis);
    EXPECT_EQ(host_.lines[0], "Line 3: Shift-JISとして読めないバイトがあります");
}

// The log line ends with the system's reason after the path.
TEST_F(TranslationRunTest, UnreadableSourceIsReportedWithItsPathAndReason) {
    source_ = (folder_ / "missing.txt").string();
    EXPECT_EQ(Translate(), "");
    EXPECT_EQ(translator_.ErrorRisen, kSourceUnreadable);
    EXPECT_EQ(host_.lines[0],
              "ソースファイルを読み込めません: " + source_ + ": No such file or directory");
}

TEST_F(TranslationRunTest, SourceThatIsAFolderIsReportedNotThrown) {
    source_ = folder_.string();
    EXPECT_EQ(Translate(), "");
    EXPECT_EQ(translator_.ErrorRisen, kSourceUnreadable);
    EXPECT_EQ(host_.lines[0], "ソースファイルを読み込めません: " + source_ + ": Is a directory");
}

// The reason text after the path depends on the system, so only the prefix is compared.
TEST_F(TranslationRunTest, UnwritableScriptIsReportedWithItsPath) {
    WriteSource({":a"});
    std::filesystem::create_directory(source_ + ".RCP");  // a folder blocks the file
    Translate();
    EXPECT_EQ(translator_.ErrorRisen, kScriptUnwritable);
    EXPECT_EQ(host_.lines[0].rfind("リソーススクリプトを書き込めません: " + source_ + ".RCP: ", 0),
              0u)
        << host_.lines[0];
}

// TranslateScenario is called inside the block so the size limit covers only the run's writing.
// The limit ends at the closing brace, before the checks.
TEST_F(TranslationRunTest, ScriptThatCannotBeWrittenToTheEndIsAnError) {
    WriteSource({":a", "text"});
    {
        const FileSizeLimit limit(100);  // the disk fills after a hundred bytes
        if (!limit.Holds()) GTEST_SKIP() << "the system cannot limit the size of a file";
        translator_.TranslateScenario(source_, settings_);
    }
    EXPECT_EQ(translator_.ErrorRisen, kScriptUnwritable);
    EXPECT_EQ(host_.lines[0],
              "リソーススクリプトを書き込めません: " + source_ + ".RCP: File too large");
}

// The first run defines x, loads a picture and fails. The second run shows no log lines, no
// pictures counted and the new value of x.
TEST_F(TranslationRunTest, NothingCarriesOverFromOneRunToTheNext) {
    TouchImage("a.bmp");
    WriteSource({"#define x 1", ":a", "#PICTURE a.bmp", "#NOSUCH"});
    Translate();
    WriteSource({"#define x 2", ":b", "[x]"});
    const std::string script = Translate();
    EXPECT_EQ(translator_.ErrorRisen, 0);
    EXPECT_TRUE(host_.lines.empty());
    EXPECT_EQ(translator_.NextPicture, 0);
    EXPECT_EQ(SceneLines(script)[0], "STRINGTABLE ID 4001 \"\" \"1\" \"[2]\" ");
}

}  // namespace
}  // namespace kora::testing

namespace kora::testing {
namespace {

class SourceFaultTest : public TranslationTest {};

// Quotes get a backslash in scene text, in the form title and in the header table's settings.
TEST_F(SourceFaultTest, ADoubleQuoteInTextOrASettingIsWrittenEscaped) {
    settings_.ScenarioName = "\"名\"";
    settings_.AuthorName = "a\"b";
    WriteSource({":a", "彼は\"はい\"と言った"});
    const std::string script = Translate();
    EXPECT_EQ(SceneLines(script)[0],
              "STRINGTABLE ID 4001 \"\" \"1\" \"彼は\\\"はい\\\"と言った\" ");
    EXPECT_NE(script.find("Title \"\\\"名\\\"\"\r\n"), std::string::npos);
    EXPECT_NE(script.find("\"\\\"名\\\"\" \"a\\\"b\" "), std::string::npos);
}

TEST_F(SourceFaultTest, ANulByteStopsTheRunAtItsLine) {
    // The length is given so that the NUL inside the literal is kept.
    WriteBytes(source_, std::string(":a\r\nx\0y\r\n", 9));
    EXPECT_EQ(Translate(), "");
    EXPECT_EQ(translator_.ErrorRisen, kNulCharacter);
    EXPECT_EQ(host_.lines[0], "Line 2: 行にNULバイトがあります");
}

// With the UTF-8 mark, the text is converted to Shift-JIS. A character without a Shift-JIS form
// fails on its line with its own message.
TEST_F(SourceFaultTest, AByteOrderMarkMakesTheSourceUtf8) {
    WriteBytes(source_, "\xEF\xBB\xBF:a\r\nこんにちは\r\n");
    EXPECT_EQ(SceneLines(Translate())[0], "STRINGTABLE ID 4001 \"\" \"1\" \"こんにちは\" ");

    std::filesystem::remove(source_ + ".RCP");
    WriteBytes(source_, "\xEF\xBB\xBF:a\r\nZoë\r\n");  // ë has no Shift-JIS code
    EXPECT_EQ(Translate(), "");
    EXPECT_EQ(translator_.ErrorRisen, kInvalidShiftJis);
    EXPECT_EQ(host_.lines[0], "Line 2: Shift-JISで表せない文字があります");
}

// A source saved as UTF-16 is one error naming UTF-16, not one NUL byte for
// each line; the reading of the check says it once too.
TEST_F(SourceFaultTest, AUtf16SourceIsOneErrorNamingUtf16) {
    // The length of 16 keeps the embedded NULs. Each case is checked with and without the FF FE
    // mark, both through a full run and through ReadScenario on the bytes, which returns one
    // diagnostic with a code and a hint.
    const std::string utf16le = std::string("\xFF\xFE:\0a\0\r\0\n\0x\0\r\0\n\0y\0", 16);
    const std::string without_mark = utf16le.substr(2);
    for (const std::string& source : {utf16le, without_mark}) {
        WriteBytes(source_, source);
        EXPECT_EQ(Translate(), "");
        EXPECT_EQ(translator_.ErrorRisen, kInvalidShiftJis);
        ASSERT_EQ(host_.lines.size(), 2u);
        EXPECT_EQ(host_.lines[0],
                  "Line 1: ファイルが UTF-16 で保存されています（メモ帳の「Unicode」など）");
        // Clearing makes the next round's size check count only its own lines.
        host_.lines.clear();

        const Scenario scenario = ReadScenario(source, ReadOptions{});
        ASSERT_EQ(scenario.Diagnostics.size(), 1u);
        EXPECT_EQ(scenario.Diagnostics[0].Code, "E-not-shift-jis");
        EXPECT_EQ(scenario.Diagnostics[0].Hint,
                  "Shift-JIS（メモ帳では ANSI）で保存し直してください");
    }
}

// A UTF-8 byte-order mark before Shift-JIS text is said once, and the text
// is read as Shift-JIS.
TEST_F(SourceFaultTest, AStrayByteOrderMarkBeforeShiftJisIsOneWarning) {
    const std::string source =
        "\xEF\xBB\xBF" + *Utf8ToShiftJis(":a\r\nこんにちは\r\nさようなら\r\n");
    WriteBytes(source_, source);
    const std::string scene = SceneLines(Translate())[0];
    EXPECT_NE(scene.find("こんにちは"), std::string::npos) << scene;
    EXPECT_NE(scene.find("さようなら"), std::string::npos) << scene;
    const Scenario scenario = ReadScenario(source, ReadOptions{});
    ASSERT_EQ(scenario.Diagnostics.size(), 1u);
    EXPECT_EQ(scenario.Diagnostics[0].Code, "W-stray-byte-order-mark");
    EXPECT_EQ(scenario.Diagnostics[0].Place.Line, 1);
}

TEST_F(SourceFaultTest, AUtf8SourceWithoutTheMarkIsToldToBeSavedAsShiftJis) {
    WriteBytes(source_, ":a\r\nあ\r\n");
    EXPECT_EQ(Translate(), "");
    EXPECT_EQ(translator_.ErrorRisen, kInvalidShiftJis);
    EXPECT_EQ(host_.lines[0].rfind("Line 2: Shift-JISとして読めないバイトがあります: "
                                   "ファイルはUTF-8で保存されているようです",
                                   0),
              0u)
        << host_.lines[0];
}

TEST_F(SourceFaultTest, ALineGrowingPastTheLimitThroughDefinitionsIsAnError) {
    std::string uses;
    for (int i = 0; i < 200; ++i) uses += "[x]";
    WriteSource({"#define x " + std::string(100000, 'v'), ":a", uses});
    EXPECT_EQ(Translate(), "");
    EXPECT_EQ(translator_.ErrorRisen, kLineTooLong);
    EXPECT_EQ(host_.lines[0], "Line 3: 定義を置き換えた行が長すぎます");
}

}  // namespace
}  // namespace kora::testing
