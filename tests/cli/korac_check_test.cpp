// korac check end to end: a fixture holding one of each finding, in text and
// JSON, and the exit statuses.
#include "tests/cli/korac_run.h"
#include "tests/support/bmp_file.h"
#include "tests/translator/translation_fixture.h"

namespace kora::testing {
namespace {

// Splits text at each '\n' and drops whatever follows the last one, so korac's output must end in
// a newline for its summary line to be kept; "a\nb" gives {"a"}, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Builds one source in which every line but the first trips a finding, and pictures matching what
// it names; folder_ and source_ come from TranslationTest.
class KoracCheckTest : public TranslationTest {
  protected:
    void SetUp() override {
        // The PNG signature under a .bmp name is what yields E-picture-not-bmp with "(PNG)" in the
        // expected list.
        WriteBytes(folder_ / "fake.bmp", "\x89PNG\r\n\x1a\n");
        WriteBytes(folder_ / "noise.bmp", NoiseBmp(300, 300));
        WriteBytes(folder_ / "wide.bmp", PlainBmp(200, 100));
        WriteBytes(folder_ / "small.bmp", PlainBmp(20, 20));
        std::string bytes;
        // Each line goes to Shift-JIS with CRLF; the numbers beside them are the source lines that
        // the expected line:column positions refer to.
        for (const std::string& line : std::vector<std::string>{
                 ":start",                   // 1
                 "#JUMP nowhere",            // 2
                 "#NOSUCH",                  // 3
                 "#JUMP",                    // 4
                 "#PICTURE missing.bmp",     // 5
                 "#PICTURE fake.bmp",        // 6
                 "#PICTURE noise.bmp",       // 7
                 "#PICTURE Wide.bmp",        // 8
                 "#LAYER1 small.bmp 170 0",  // 9
                 "#SETFLAG 勇氣 0",          // 10
                 "[名まえ]",                 // 11
                 "＃WAITFORTAP",             // 12
                 "#define a 1",              // 13
                 "#define A 2",              // 14
                 "#define c c",              // 15
                 "#define C 2",              // 16
                 "①です",                    // 17
                 ":start",                   // 18
                 ": spaced ",                // 19
                 "#END",                     // 20
                 ":island",                  // 21
                 "#JUMP start",              // 22
             })
            bytes += ToShiftJis(line) + "\r\n";
        bytes += std::string("bad \x81\r\n") + std::string("nul\0byte\r\n", 10);  // 23, 24
        WriteBytes(source_, bytes);
    }
};

TEST_F(KoracCheckTest, EveryFindingIsListedAtItsPlaceWithItsCode) {
    const ProgramRun result = RunKorac({"check", source_});
    EXPECT_EQ(result.exit_status, 1);
    const std::string s = source_;
    std::vector<std::string> expected = {
        s + ":2:7: error: ラベル「nowhere」が見つかりません (#JUMP) [E-label-missing]",
        s + ":3:1: error: コマンド「#NOSUCH」はありません [E-command-unknown]",
        s + ":4:1: error: 引数の数が不正です: #JUMP は引数を 1 個とります [E-argument-count]",
        s + ":5:10: error: 画像「missing.bmp」が見つかりません (#PICTURE) [E-picture-missing]",
        s + ":6:10: error: 画像「fake.bmp」はBMPではありません (PNG) [E-picture-not-bmp] — "
            "BMP形式で保存してください",
        s + ":7:10: error: 画像「noise.bmp」のリソースは 90,016 バイトで、64 KB (65,535 バイト) "
            "を超えます [E-picture-too-big] — 画像を小さくするか、色数を減らしてください",
        s + ":7:10: warning: 画像「noise.bmp」は 300x300 で、画面 (160x160) より大きいです "
            "[W-picture-large]",
        s + ":8:10: warning: 画像「Wide.bmp」は 200x100 で、画面 (160x160) より大きいです "
            "[W-picture-large]",
        s + ":9:9: warning: レイヤー「small.bmp」は (170, 0) に置かれ、画面 (160x160) "
            "の外にあります [W-layer-off-screen]",
        s + ":10:10: warning: 「勇氣」は数でも、値が数の定義でもありません (#SETFLAG の 1 "
            "番目の引数) [W-not-a-number]",
        // Line 11 follows the jump of line 2 in the same scene.
        s + ":11: warning: #JUMP の後にあるこの行は表示されません [W-unreachable-text] — "
            "#JUMP より前に移すか、ラベルの行を置いて新しいシーンにしてください",
        s + ":11:1: warning: 定義「名まえ」がありません: 括弧ごと表示されます [W-name-unknown]",
        s + ":12:1: warning: 行頭の全角「＃」は本文として表示されます [W-full-width-sign] — "
            "もしかして #WAITFORTAP?",
        s + ":14:9: warning: 定義「A」は定義済みです: この行は「1」という名前の定義になります "
            "[W-definition-twice]",
        s + ":16:9: error: 定義「C」はすでにあります [E-definition-twice]",
        s + ":17:1: warning: 文字「①」はJIS X 0208にありません [W-not-jis] — "
            "端末のフォントにない文字は正しく表示されません",
        s + ":18:2: warning: ラベル「start」は 1 行目でも定義されています [W-label-twice] — "
            "ジャンプ先は後のラベルになります",
        s + ":19:2: warning: ラベル「 spaced 」の前後に空白があります [W-label-blank] — "
            "空白もラベルの一部になります",
        s + ":21: warning: シーン「island」にはジャンプも選択肢もサブルーチン呼び出しも来ません "
            "[W-scene-unreachable] — 前のシーンが終了・ジャンプ・復帰・選択肢で終わっています",
        s + ":23: error: Shift-JISとして読めないバイトがあります [E-not-shift-jis]",
        s + ":24:4: error: 行にNULバイトがあります [E-nul-byte]",
        "9 errors, 13 warnings",
    };
#ifdef _WIN32
    // Windows opens Wide.bmp as wide.bmp itself: the name is no trap there.
    expected.back() = "9 errors, 12 warnings";
#else
    // Index 7 is the W-picture-large line for 8:10, so the case warning is expected just before it
    // at the same place, raising the warnings from 12 to 13.
    expected.insert(expected.begin() + 7,
                    s + ":8:10: warning: 画像「Wide.bmp」のファイル名の大文字と小文字が違います "
                        "[W-picture-case] — ファイル名の大文字と小文字が違います: wide.bmp");
#endif
    // The whole list is compared, summary included, so a finding added, lost or moved fails here.
    EXPECT_EQ(Lines(result.output), expected);
}

TEST_F(KoracCheckTest, JsonListsTheSameFindingsForEditors) {
    const ProgramRun result = RunKorac({"check", "--format", "json", source_});
    EXPECT_EQ(result.exit_status, 1);
    // Only backslashes are doubled, which is all a Windows path needs to match its JSON escaping
    // here.
    std::string file;  // the source's path as a JSON string holds it
    for (const char c : source_) file += c == '\\' ? std::string("\\\\") : std::string(1, c);
    // One finding is checked in full: endColumn 14 is column 7 plus the 7 bytes of "nowhere", and
    // a finding without a hint carries an empty string.
    EXPECT_NE(result.output.find("{\"file\": \"" + file +
                                 "\", \"line\": 2, \"column\": 7, \"endColumn\": 14, "
                                 "\"severity\": \"error\", \"code\": \"E-label-missing\", "
                                 "\"message\": \"ラベル「nowhere」が見つかりません (#JUMP)\", "
                                 "\"hint\": \"\"}"),
              std::string::npos)
        << result.output;
    // Each object opens with {"file", so counting that opening counts findings: 9 errors plus 12
    // or 13 warnings, as in the text form.
    size_t objects = 0;
    for (size_t at = result.output.find("{\"file\""); at != std::string::npos;
         at = result.output.find("{\"file\"", at + 1))
        ++objects;
#ifdef _WIN32
    EXPECT_EQ(objects, 21u);
#else
    EXPECT_EQ(objects, 22u);
#endif
    EXPECT_EQ(result.output.find("errors,"), std::string::npos);  // no summary in JSON
}

// An unknown name in brackets is only a warning, so the exit is 0 until --werror counts it as an
// error; a missing source or an unknown format is a usage mistake with status 2.
TEST_F(KoracCheckTest, WarningsAloneExitCleanUnlessTheyCountAsErrors) {
    WriteSource({":a", "[who]", "#END"});
    EXPECT_EQ(RunKorac({"check", source_}).exit_status, 0);
    EXPECT_EQ(RunKorac({"check", "--werror", source_}).exit_status, 1);
    EXPECT_EQ(RunKorac({"check"}).exit_status, 2);
    EXPECT_EQ(RunKorac({"check", "--format", "xml", source_}).exit_status, 2);
}

// The bundled example story must pass even with --werror, named once by full path and once
// relative to its folder as the working folder.
TEST(KoracCheckExample, TheExampleStoryChecksCleanByFullOrRelativePath) {
    // A project named relative to the current folder is still a full source
    // path to the compile checks.
    const std::string folder = KORA_EXAMPLE_DIR;
    for (const ProgramRun& result : {RunKorac({"check", "--werror", folder + "/story.txt.krv"}),
                                     RunKorac({"check", "--werror", "story.txt.krv"}, folder)}) {
        EXPECT_EQ(result.exit_status, 0) << result.output;
        // The summary is printed even with nothing found.
        EXPECT_EQ(result.output, "0 errors, 0 warnings\n");
    }
}

}  // namespace
}  // namespace kora::testing
