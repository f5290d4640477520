/*
 * Checks the resource script the translator writes from a scenario and its settings, after the
 * fixture decodes it from Shift-JIS to UTF-8. Some tests compare the whole script. Others look for
 * pieces of it or for single string-table lines. kFixedMiddle is the block that sits between the
 * icon and title-picture lines and the first STRINGTABLE. ScriptOutputTest fills in every setting
 * those expected texts depend on. A test therefore changes only the setting it is about, writes a
 * source, calls Translate, and then checks ErrorRisen and the host's log lines.
 */
#include "tests/translator/translation_fixture.h"
#include "version.h"

namespace kora::testing {
namespace {

// The form title line holds the scenario name, so this block only matches while ScenarioName stays
// "サンプル". The version line is built from VersionText(), so the expected text follows the program's
// version without being edited.
const std::string kFixedMiddle =
    std::string(
        "FORM ID 1000 AT (1 1 157 157) MODAL USABLE\r\n"
        "BEGIN\r\n"
        "Title \"サンプル\"\r\n"
        "BUTTON \"最初から\" ID 1001 AT (10 140 AUTO AUTO) USABLE FRAME\r\n"
        "BUTTON \"続きから\" ID 1002 AT (PREVRIGHT+6 140 AUTO AUTO) USABLE FRAME\r\n"
        "BUTTON \"Info\" ID 1003 AT (PREVRIGHT+6 PREVTOP AUTO AUTO) USABLE FRAME\r\n"
        "End\r\n") +
    "VERSION 1 \"" + VersionText() + "\"\r\n" +
    "ALERT ID 1500\r\n"
    "CONFIRMATION\r\n"
    "  BEGIN\r\n"
    "    TITLE \"確認\"\r\n"
    "    MESSAGE \"今までの記録が消えてしまいます。よろしいですか？\"\r\n"
    "    BUTTONS \"いいえ\" \"はい\"\r\n"
    "  END\r\n"
    "ALERT ID 1501\r\n"
    "INFORMATION\r\n"
    "  BEGIN\r\n"
    "    TITLE \"著作権情報\"\r\n"
    "    MESSAGE \"名称:^1\\n\" \\\r\n"
    "            \"作者:^2\\n\" \\\r\n"
    "            \"作成日時:^3\"\r\n"
    "    BUTTONS \"了解\"\r\n"
    "  END\r\n"
    "FORM ID 2000 AT (0 0 160 160) FRAME USABLE\r\n"
    "  BEGIN\r\n"
    "    TITLE \"KRA\"\r\n"
    "  END\r\n";

// Each setting below shows up in the expected scripts: the names in table 4000, the icon files in
// the ICONFAMILY lines, and the title picture as BITMAPCOLOR ID 3000.
class ScriptOutputTest : public TranslationTest {
  protected:
    void SetUp() override {
        TranslationTest::SetUp();
        settings_.ScenarioName = "サンプル";
        settings_.AuthorName = "作者";
        settings_.CreationDate = "2004/04/01";
        settings_.PalmName = "Sample";
        // UseLargeIcon and UseTitlePicture each switch one line on. The empty-source test turns
        // both off, and the ICONFAMILY and BITMAPCOLOR ID 3000 lines disappear while
        // SMALLICONFAMILY stays.
        settings_.UseLargeIcon = true;
        settings_.LargeIconFile = "large.bmp";
        settings_.SmallIconFile = "small.bmp";
        settings_.UseTitlePicture = true;
        settings_.TitlePictureFile = "title.bmp";
    }
};

TEST_F(ScriptOutputTest, SampleScenarioGivesTheCompleteScriptByteForByte) {
    // Each label's one line becomes a table of one item: 4001 and 4002. Table 4003 holds only
    // "#END". Table 4000 has "3", which matches the three scene tables here, and the empty-source
    // test has "1" for its single #END table. Every table except the #END one ends each quoted
    // item with a space.
    WriteSource({":opening", "こんにちは", ":next", "さようなら"});
    const std::string expected =
        std::string(
            "ICONFAMILY \"large.bmp\" \"large.bmp\" \"large.bmp\" \"large.bmp\" TRANSPARENTINDEX "
            "0\r\n"
            "SMALLICONFAMILY \"small.bmp\" \"small.bmp\" \"small.bmp\" \"small.bmp\" "
            "TRANSPARENTINDEX 0\r\n"
            "BITMAPCOLOR ID 3000 \"title.bmp\" COMPRESS\r\n") +
        kFixedMiddle +
        "STRINGTABLE ID 4000 \"\" \"3\" \"サンプル\" \"作者\" \"2004/04/01\" \"Sample\" \r\n"
        "STRINGTABLE ID 4001 \"\" \"1\" \"こんにちは\" \r\n"
        "STRINGTABLE ID 4002 \"\" \"1\" \"さようなら\" \r\n"
        "STRINGTABLE ID 4003 \"\" \"1\" \"#END\"\r\n";
    EXPECT_EQ(Translate(), expected);
    EXPECT_EQ(translator_.ErrorRisen, 0);
    // A successful run leaves the host's log empty.
    EXPECT_TRUE(host_.lines.empty());
}

// Without labels, no scene tables are written, so only the #END table 4001 follows the header
// table.
TEST_F(ScriptOutputTest, EmptySourceWithoutIconsOrTitleGivesOnlyFixedLinesAndTwoTables) {
    WriteBytes(source_, "");
    settings_.UseLargeIcon = false;
    settings_.UseTitlePicture = false;
    settings_.BitmapMode = 4;
    const std::string expected =
        std::string(
            "SMALLICONFAMILY \"small.bmp\" \"small.bmp\" \"small.bmp\" \"small.bmp\" "
            "TRANSPARENTINDEX 0\r\n") +
        kFixedMiddle +
        "STRINGTABLE ID 4000 \"\" \"1\" \"サンプル\" \"作者\" \"2004/04/01\" \"Sample\" \r\n"
        "STRINGTABLE ID 4001 \"\" \"1\" \"#END\"\r\n";
    EXPECT_EQ(Translate(), expected);
}

// Both "bg.bmp" and "BG.BMP" exist, yet "#picture BG.BMP" reuses ID 3001: the picture names match
// without regard to case, and so does the command word. Pictures take IDs from 3001 and layers
// from 3501, in order of first use. With BitmapMode 4 they are declared as BITMAPCOLOR16K, and the
// layer gets TRANSPARENT 255 0 255. Scene a holds 3 + 5 + 3 + 3 = 14 items. A picture without an
// argument writes "1 ", with a trailing space. ソ's second byte is a backslash, so the decoded name
// reads "ソ\フト".
TEST_F(ScriptOutputTest, PicturesAndLayersAreDeclaredInOrderOfFirstUse) {
    for (const char* name : {"bg.bmp", "BG.BMP", "fg.bmp", "ソフト.bmp"}) TouchImage(name);
    settings_.BitmapMode = 4;
    WriteSource({":a", "#PICTURE bg.bmp", "#LAYER1 fg.bmp 1 2", "#picture BG.BMP 2",
                 "#画像 ソフト.bmp", ":b", "#JUMP a"});
    const std::string script = Translate();
    ASSERT_EQ(translator_.ErrorRisen, 0) << host_.lines[0];
    EXPECT_NE(script.find("  END\r\n"
                          "BITMAPCOLOR16K ID 3001 \"bg.bmp\" COMPRESS\r\n"
                          "BITMAPCOLOR16K ID 3002 \"ソ\\フト.bmp\" COMPRESS\r\n"
                          "BITMAPCOLOR16K ID 3501 \"fg.bmp\" COMPRESS TRANSPARENT 255 0 255\r\n"
                          "STRINGTABLE ID 4000 "),
              std::string::npos)
        << script;
    EXPECT_EQ(SceneLines(script)[0],
              "STRINGTABLE ID 4001 \"\" \"14\" \"#LOADPICTURE\" \"3001\" \"1 \" \"#LOADLAYERA\" "
              "\"3501\" \"1\" \"2\" \"1\" \"#LOADPICTURE\" \"3001\" \"2\" \"#LOADPICTURE\" "
              "\"3002\" \"1 \" ");
    EXPECT_EQ(SceneLines(script)[1], "STRINGTABLE ID 4002 \"\" \"2\" \"#JUMP\" \"1\" ");
}

// rfind starting at position 0 only returns 0 when the script begins with the expected icon and
// title lines. In the icon names, 表 gets a backslash after it, as ソ does, and the typed backslash
// in a\b is doubled.
TEST_F(ScriptOutputTest, TypedNamesAreEscapedLikeEveryOtherQuotedText) {
    settings_.ScenarioName = "ソ\\";  // escaped by the capture
    settings_.PalmName = "ソ\\";
    settings_.LargeIconFile = "表.bmp";
    settings_.SmallIconFile = "a\\b.bmp";
    settings_.TitlePictureFile = "表紙.bmp";
    WriteBytes(source_, "");
    const std::string script = Translate();
    EXPECT_EQ(script.rfind("ICONFAMILY \"表\\.bmp\" \"表\\.bmp\" \"表\\.bmp\" \"表\\.bmp\" "
                           "TRANSPARENTINDEX 0\r\n"
                           "SMALLICONFAMILY \"a\\\\b.bmp\" \"a\\\\b.bmp\" \"a\\\\b.bmp\" "
                           "\"a\\\\b.bmp\" TRANSPARENTINDEX 0\r\n"
                           "BITMAPCOLOR ID 3000 \"表\\紙.bmp\" COMPRESS\r\n",
                           0),
              0u)
        << script;
    // The form title comes from ScenarioName.
    EXPECT_NE(script.find("Title \"ソ\\\"\r\n"), std::string::npos);
    // The name on the handheld: ソ and its escape, then the typed backslash doubled.
    EXPECT_NE(script.find("\"1\" \"ソ\\\" \"作者\" \"2004/04/01\" \"ソ\\\\\\\" \r\n"),
              std::string::npos);
}

// #JUMP second writes "2", the scene index of second. The missing label is written as "0". After
// that scene the run stops, so neither scene third nor the #END table appears, and the log gets
// the message plus the abort line.
TEST_F(ScriptOutputTest, ReferenceToAMissingLabelEndsTheScriptAfterThatScene) {
    WriteSource({":first", "#JUMP second", ":second", "#JUMP nowhere", ":third", "text"});
    const std::string script = Translate();
    EXPECT_EQ(translator_.ErrorRisen, kLabelNotFound);
    EXPECT_EQ(host_.lines,
              (std::vector<std::string>{"Scene(second)中に呼び出されたラベルが見つかりませんでした",
                                        "トランスレーションを中断します"}));
    EXPECT_EQ(SceneLines(script),
              (std::vector<std::string>{"STRINGTABLE ID 4001 \"\" \"2\" \"#JUMP\" \"2\" ",
                                        "STRINGTABLE ID 4002 \"\" \"2\" \"#JUMP\" \"0\" "}));
}

// Settings are checked before any output, so no .RCP file exists and Translate returns "". The log
// names the setting by its label and gives its value.
TEST_F(ScriptOutputTest, SettingThatShiftJisCannotHoldStopsBeforeAnythingIsWritten) {
    WriteSource({":a", "text"});
    settings_.AuthorName = "Zoë 😀";
    EXPECT_EQ(Translate(), "");
    EXPECT_EQ(translator_.ErrorRisen, kSettingNotShiftJis);
    EXPECT_EQ(host_.lines,
              (std::vector<std::string>{"Shift-JISで表せない文字が設定にあります: 作者: Zoë 😀",
                                        "トランスレーションを中断します"}));
}

}  // namespace
}  // namespace kora::testing
