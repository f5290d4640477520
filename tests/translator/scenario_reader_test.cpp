#include "translator/scenario.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/translator/translation_fixture.h"
#include "translator/scenario_reader.h"

namespace kora::testing {
namespace {

class ScenarioReaderTest : public TranslationTest {
  protected:
    Scenario Read(const std::vector<std::string>& utf8_lines) {
        std::string bytes;
        for (const auto& line : utf8_lines) bytes += ToShiftJis(line) + "\r\n";
        ReadOptions options;
        options.ImageFolder = folder_;
        return ReadScenario(bytes, options);
    }
};

TEST_F(ScenarioReaderTest, ScenesKeepTheirLabelLinesEndsAndFirstText) {
    const Scenario s = Read({"prologue", ":始まり", "#CLS", "こんにちは", "#CHOICE2 問い 右 左 a b",
                             ":a", "#FLAGJUMP 1 2 b", "text", ":b", "#END"});
    ASSERT_EQ(s.SceneCount, 3);
    EXPECT_EQ(WrittenText(s.Scenes[1].Label), "始まり");
    EXPECT_EQ(s.Scenes[1].OpeningLine, 2);
    EXPECT_EQ(s.Scenes[1].FirstTextLine, 4);
    EXPECT_EQ(s.Scenes[1].FirstText, "こんにちは");
    EXPECT_EQ(s.Scenes[1].End, SceneEnd::kChoice2);
    EXPECT_EQ(s.Scenes[2].End, SceneEnd::kFallsThrough);
    EXPECT_EQ(s.Scenes[3].End, SceneEnd::kEnd);
    EXPECT_EQ(s.Scenes[0].FirstText, "prologue");
    EXPECT_TRUE(s.Diagnostics.empty());
}

TEST_F(ScenarioReaderTest, ReferencesCarryTheirKindPlaceAndWhatLeadsThere) {
    const Scenario s =
        Read({":s", "#CHOICE2 問い 右へ 左へ a b", "#FLAGJUMP 3 1 a",
              "#JUMPINRECT 0 0 80 \" 80 \" b", "#GOSUB a", "#JUMP b", ":a", "#RETURN", ":b"});
    ASSERT_EQ(s.References.size(), 6u);
    const Reference& right = s.References[0];
    EXPECT_EQ(right.Kind, ReferenceKind::kChoice2);
    EXPECT_EQ(right.Label, "a");
    EXPECT_EQ(right.Text, "右へ");
    EXPECT_EQ(right.Place.Line, 2);
    EXPECT_EQ(right.Place.Column, 19);  // counted in characters
    EXPECT_EQ(right.TargetScene, 2);
    EXPECT_EQ(s.References[1].Text, "左へ");
    EXPECT_EQ(s.References[2].Kind, ReferenceKind::kFlagJump);
    EXPECT_EQ(s.References[2].Text, "3 1");
    EXPECT_EQ(s.References[3].Kind, ReferenceKind::kJumpInRect);
    EXPECT_EQ(s.References[3].Text, "0 0 80 80");
    EXPECT_EQ(s.References[4].Kind, ReferenceKind::kGosub);
    EXPECT_EQ(s.References[5].TargetScene, 3);
    EXPECT_EQ(s.References[5].FromScene, 1);
}

TEST_F(ScenarioReaderTest, ALabelDefinedTwiceIsMarkedAndJumpsGoToTheLaterScene) {
    const Scenario s = Read({":a", "#JUMP x", ":x", "#END", ":X", "#END"});
    EXPECT_TRUE(s.Scenes[2].IsLabelDefinedTwice);
    EXPECT_EQ(s.References[0].TargetScene, 3);
    EXPECT_EQ(FindScene(s, U"x"), 3);
    EXPECT_EQ(UnreachableScenes(s), (std::vector<int32_t>{2}));
}

TEST_F(ScenarioReaderTest, OnlyScenesNothingNamesAfterAClosedSceneAreUnreachable) {
    const Scenario s =
        Read({":a", "#JUMP c", ":b", "fall", ":c", "#RETURN", ":d", "#END", ":e", "#GOSUB d"});
    // b follows a JUMP and nothing names it; d is named; e follows an END.
    EXPECT_EQ(UnreachableScenes(s), (std::vector<int32_t>{2, 5}));
}

TEST_F(ScenarioReaderTest, ReadingGoesOnAfterAnErrorAndReportsEveryOneAtItsLine) {
    const Scenario s = Read({":a", "#NOSUCH", "#JUMP nowhere", "#JUMP", "ok", "#GOSUB gone"});
    ASSERT_EQ(s.Diagnostics.size(), 4u);
    EXPECT_EQ(s.Diagnostics[0].Code, "E-command-unknown");
    EXPECT_EQ(s.Diagnostics[1].Code, "E-label-missing");
    EXPECT_EQ(s.Diagnostics[1].Place.Line, 3);
    EXPECT_EQ(s.Diagnostics[1].Place.Column, 7);
    EXPECT_EQ(s.Diagnostics[1].Message, "ラベル「nowhere」が見つかりません (#JUMP)");
    EXPECT_EQ(s.Diagnostics[2].Code, "E-argument-count");
    EXPECT_EQ(s.Diagnostics[3].Place.Line, 6);
    EXPECT_TRUE(s.HasErrors());
}

// Brackets are found as characters: ゼ and ゾ end in the bytes of "[" and
// "]", and ソ's escape pair counts one column.
TEST_F(ScenarioReaderTest, UnknownBracketedNamesStandAtTheirColumns) {
    const Scenario s = Read({"#DEFINE 名 1", ":a", "ソ[x]ゼ[名]ゾ[y]"});
    ASSERT_EQ(s.Diagnostics.size(), 2u);
    const struct {
        std::string message;
        int32_t column, end_column;
    } expected[] = {{"定義「x」がありません: 括弧ごと表示されます", 2, 5},
                    {"定義「y」がありません: 括弧ごと表示されます", 10, 13}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(s.Diagnostics[i].Code, "W-name-unknown");
        EXPECT_EQ(s.Diagnostics[i].Message, expected[i].message);
        EXPECT_EQ(s.Diagnostics[i].Place.Line, 3);
        EXPECT_EQ(s.Diagnostics[i].Place.Column, expected[i].column);
        EXPECT_EQ(s.Diagnostics[i].Place.EndColumn, expected[i].end_column);
    }
    EXPECT_EQ(s.Scenes[1].FirstText, "ソ[x]ゼ[名]ゾ[y]");
}

// The reading's policy: asked to stop at the first error (as a translation
// is), it stops after the line that failed, with the words the translation's
// log gives it; otherwise (as a check reads) it reads on and finds the
// errors after it too. A fault of the line's bytes says its own words, even
// when the checks of the same line find more.
TEST_F(ScenarioReaderTest, TheFirstErrorEndsAReadingThatAsksForItTheCheckReadsOn) {
    const std::string long_value(1000, 'x');
    const std::string names_past_the_limit = [] {
        std::string line;
        for (int i = 0; i < 20000; ++i) line += "[n]";
        return line + "[zz]";
    }();
    const struct {
        std::vector<std::string> lines;
        int32_t code, line;
        std::string text;
    } cases[] = {
        {{":a", "ok", "#NOSUCH", "[x]", "#JUMP"}, kInvalidCommand, 3, "コマンドが不正です"},
        {{":a", std::string("a\0b", 3), "#NOSUCH"}, kNulCharacter, 2, "行にNULバイトがあります"},
        {{"#DEFINE n " + long_value, ":a", names_past_the_limit, "#NOSUCH"},
         kLineTooLong,
         3,
         "定義を置き換えた行が長すぎます"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string bytes;
        for (const auto& line : c.lines) bytes += ToShiftJis(line) + "\r\n";
        for (const bool stop_at_first_error : {true, false}) {
            ReadOptions options;
            options.ImageFolder = folder_;
            options.StopAtFirstError = stop_at_first_error;
            ScenarioReader reader(options);
            reader.Read(bytes);
            const int32_t last_line =
                reader.Model.Diagnostics.empty() ? 0 : reader.Model.Diagnostics.back().Place.Line;
            if (stop_at_first_error) {
                ASSERT_TRUE(reader.Stopped.has_value());
                EXPECT_EQ(reader.Stopped->Code, c.code);
                EXPECT_EQ(reader.Stopped->Line, c.line);
                EXPECT_EQ(reader.Stopped->Text, c.text);
                EXPECT_EQ(last_line, c.line);
            } else {
                EXPECT_FALSE(reader.Stopped.has_value());
                EXPECT_EQ(last_line, static_cast<int32_t>(c.lines.size()));
            }
        }
    }
}

class RecordingLines : public SourceLineObserver {
  public:
    void Line(int32_t number, std::string_view shift_jis_line) override {
        lines.emplace_back(number, std::string(shift_jis_line));
    }
    void Utf8Line(int32_t number, std::string_view utf8_line) override {
        lines.emplace_back(number, "UTF-8 " + std::string(utf8_line));
    }
    std::vector<std::pair<int32_t, std::string>> lines;
};

// The observer sees each line once, in order, as read without its end,
// however the lines end and wherever the file's blocks are cut, a line that
// cannot be read too; a UTF-8 source's lines go to Utf8Line.
TEST_F(ScenarioReaderTest, TheLineObserverSeesEveryLineOnceAsRead) {
    const std::string a = ToShiftJis("あ"), so = ToShiftJis("ソ[x]");
    const struct {
        std::string source;
        std::vector<std::pair<int32_t, std::string>> lines;
    } cases[] = {
        {":s\r\n" + a + "\r" + so + "\n\r\n#END",
         {{1, ":s"}, {2, a}, {3, so}, {4, ""}, {5, "#END"}}},
        {":s\r\n\x81\x7f\r\nz\r\n", {{1, ":s"}, {2, "\x81\x7f"}, {3, "z"}}},
        {"\xEF\xBB\xBF:s\r\nあ\r\n", {{1, "UTF-8 :s"}, {2, "UTF-8 あ"}}},
    };
    for (const auto& c : cases) {
        RecordingLines seen;
        ReadOptions options;
        options.LineObserver = &seen;
        ReadScenario(c.source, options);
        EXPECT_EQ(seen.lines, c.lines) << c.source;
    }

    // A file read block by block: lines across the blocks' cuts come once.
    std::string bytes;
    const int32_t count = 300000;
    for (int32_t i = 1; i <= count; ++i) bytes += "line " + std::to_string(i) + "\r\n";
    WriteBytes(source_, bytes);
    RecordingLines seen;
    ReadOptions options;
    options.LineObserver = &seen;
    ScenarioReader reader(options);
    ASSERT_TRUE(reader.ReadFile(source_, RealFileSystem()));
    ASSERT_EQ(seen.lines.size(), static_cast<size_t>(count));
    for (int32_t i = 1; i <= count; ++i) {
        const auto& [number, line] = seen.lines[i - 1];
        ASSERT_EQ(number, i);
        ASSERT_EQ(line, "line " + std::to_string(i));
    }
}

}  // namespace
}  // namespace kora::testing
