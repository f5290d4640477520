// Mistakes that translate without an error are found, each at the line that
// shows it.
#include "check/scenario_traps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shift_jis.h"
#include "translator/finding_registry.h"

namespace kora {
namespace {

using namespace std::string_literals;

// The defaulted == lets EXPECT_EQ compare whole vectors of findings by code, line and column.
struct Found {
    std::string code;
    int32_t line;
    int32_t column;
    bool operator==(const Found&) const = default;
};

// Found by argument-dependent lookup, so googletest prints a failing finding as code@line:column
// instead of raw bytes.
void PrintTo(const Found& f, std::ostream* out) {
    *out << f.code << "@" << f.line << ":" << f.column;
}

// The scenario is written in UTF-8 for readability and converted to Shift-JIS first; the reader
// and the trap finder both get those same bytes.
std::vector<Found> TrapsOf(const std::string& scenario_utf8) {
    const std::string source = *Utf8ToShiftJis(scenario_utf8);
    const Scenario scenario = ReadScenario(source, ReadOptions{});
    std::vector<Found> found;
    // Only the code and place are kept; messages are checked in the tests below.
    for (const Diagnostic& d : ScenarioTraps(scenario, source))
        found.push_back({d.Code, d.Place.Line, d.Place.Column});
    return found;
}

TEST(ScenarioTrapsTest, AUtf16SourceIsOneErrorWithoutANoSceneError) {
    // ":s1" CR LF "Hello" CR LF in UTF-16, little-endian, with its byte-order mark.
    static constexpr char kBytes[] =
        "\xFF\xFE:\0s\0"
        "1\0\r\0\n\0H\0e\0l\0l\0o\0\r\0\n\0";
    // sizeof minus one drops only the literal's closing NUL and keeps the embedded ones; building
    // from a plain char pointer would stop at the first NUL. The literal is split so that "\0"
    // cannot join the following "1" into one octal escape.
    const std::string source(kBytes, sizeof kBytes - 1);
    const Scenario scenario = ReadScenario(source, ReadOptions{});
    // The reader reports the encoding once and nothing else, and the trap finder adds no
    // E-no-scene on top of it.
    ASSERT_EQ(scenario.Diagnostics.size(), 1u);
    EXPECT_EQ(scenario.Diagnostics[0].Message, Describe(FindingId::kUtf16Source).Message);
    EXPECT_TRUE(ScenarioTraps(scenario, source).empty());
}

TEST(ScenarioTrapsTest, SilentMistakesAreFoundAtTheirLines) {
    struct Case {
        const char* name;
        const char* scenario;
        std::vector<Found> expected;
    };
    // Columns are 1-based and point at the word: two blanks put "#" at 3, and the target of "#JUMP
    // a" sits at 7. Line and column 0 mean no place; an empty file has none, and text before any
    // label is told at its first text line. A loop is warned only when nothing in it waits, shows
    // text, offers a choice or may leave by a flag.
    const Case cases[] = {
        {"a clean story", ":a\r\nこんにちは\r\n#WAITFORTAP\r\n#JUMP b\r\n:b\r\n#END\r\n", {}},
        {"empty", "", {{"E-no-scene", 0, 0}}},
        {"comments only", "// まだ何もない\r\n\r\n", {{"E-no-scene", 0, 0}}},
        {"text without a label", "// 物語\r\nこんにちは\r\n#END\r\n", {{"E-no-scene", 2, 0}}},
        {"indented by a tab",
         ":a\r\n\t#LAYER1 cat.bmp 60 100\r\n#END\r\n",
         {{"W-indented-command", 2, 2}}},
        {"indented by blanks", ":a\r\n  #CLS\r\n#END\r\n", {{"W-indented-command", 2, 3}}},
        {"text after END, told once",
         ":a\r\n#END\r\n見えない\r\nこれも\r\n:b\r\n#END\r\n",
         {{"W-unreachable-text", 3, 0}}},
        {"text after a command after JUMP",
         ":a\r\n本文\r\n#JUMP b\r\n#WAITFORTAP\r\n続き\r\n:b\r\n#END\r\n",
         {{"W-unreachable-text", 5, 0}}},
        {"text after RETURN by its Japanese name",
         ":a\r\n#GOSUB s\r\n#END\r\n:s\r\n#復帰\r\nあとがき\r\n",
         {{"W-unreachable-text", 6, 0}}},
        {"a scene jumping to itself",
         ":a\r\n#PICTURE x.bmp\r\n#JUMP a\r\n",
         {{"W-endless-loop", 3, 7}}},
        {"a silent cycle of two", ":a\r\n#CLS\r\n:b\r\n#JUMP a\r\n", {{"W-endless-loop", 4, 7}}},
        {"a cycle with a wait", ":a\r\n#WAITFORTAP\r\n#JUMP a\r\n", {}},
        {"a cycle with text", ":a\r\n本文\r\n#JUMP a\r\n", {}},
        {"a cycle with a choice",
         ":a\r\n#CHOICE2 どうする？ 行く 戻る b a\r\n:b\r\n#JUMP a\r\n",
         {}},
        {"a cycle that may leave by a flag",
         ":a\r\n#FLAGJUMP 1 1 c\r\n#JUMP a\r\n:c\r\n#END\r\n",
         {}},
        {"a full-width blank in a definition",
         "#DEFINE 主人公　ミナ\r\n:a\r\n本文\r\n#END\r\n",
         {{"W-definition-blank", 1, 0}}},
        {"a half-width blank in a definition", "#DEFINE 主人公 ミナ\r\n:a\r\n本文\r\n#END\r\n", {}},
        {"a jump forward", ":a\r\n#JUMP b\r\n:b\r\n本文\r\n#END\r\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(TrapsOf(c.scenario), c.expected) << c.name;
}

// The lines are read as the reader reads them: split at CR LF, CR or LF,
// as UTF-8 after its byte-order mark, a line with a NUL byte or bytes that
// are no Shift-JIS passed over; a word's columns count characters.
TEST(ScenarioTrapsTest, LinesAreReadAsTheReaderReadsThem) {
    // end_column and word extend Found: where the flagged word ends and the command its message
    // must name.
    struct Expected {
        std::string code;
        int32_t line;
        int32_t column;
        int32_t end_column;
        std::string word;  // the command the message names
    };
    struct Case {
        const char* name;
        std::string source;
        std::vector<Expected> expected;
    };
    const std::string bom = "\xEF\xBB\xBF";
    const Case cases[] = {
        {"an indented Japanese command",
         *Utf8ToShiftJis(":a\r\n  #終了\r\n"),
         {{"W-indented-command", 2, 3, 6, "#終了"}}},
        {"UTF-8 after its byte-order mark",
         bom + ":a\n#終了\n\t#CLS\n見えない\n",
         {{"W-indented-command", 3, 2, 6, "#CLS"}, {"W-unreachable-text", 3, 0, 0, "#終了"}}},
        {"Shift-JIS after a byte-order mark",
         bom + *Utf8ToShiftJis(":a\r\n#終了\r\n\t#CLS\r\n見えない\r\n"),
         {{"W-indented-command", 3, 2, 6, "#CLS"}, {"W-unreachable-text", 3, 0, 0, "#終了"}}},
        {"bare CRs", ":a\r#CLS\r#JUMP a\r", {{"W-endless-loop", 3, 7, 8, "a"}}},
        {"no Shift-JIS after #END is no text",
         ":a\r\n#End\r\n\x81\r\n" + *Utf8ToShiftJis("続き\r\n"),
         {{"W-unreachable-text", 4, 0, 0, "#End"}}},
        {"a NUL byte in the #END", ":a\r\n#END\0\r\nhello\r\n"s, {}},
        {"a NUL byte in the indented command", ":a\r\n #CLS\0\r\n"s, {}},
    };
    for (const Case& c : cases) {
        const Scenario scenario = ReadScenario(c.source, ReadOptions{});
        const std::vector<Diagnostic> found = ScenarioTraps(scenario, c.source);
        // ASSERT stops the test before indexing past the shorter vector, skipping the remaining
        // cases.
        ASSERT_EQ(found.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < found.size(); ++i) {
            const Expected& e = c.expected[i];
            EXPECT_EQ(found[i].Code, e.code) << c.name;
            EXPECT_EQ(found[i].Place.Line, e.line) << c.name;
            EXPECT_EQ(found[i].Place.Column, e.column) << c.name;
            EXPECT_EQ(found[i].Place.EndColumn, e.end_column) << c.name;
            EXPECT_NE(found[i].Message.find(e.word), std::string::npos)
                << c.name << ": " << found[i].Message;
        }
    }
}

// The name a #DEFINE joined to its value is unknown in the text; that
// finding says which #DEFINE line is the cause.
TEST(ScenarioTrapsTest, UnknownNamePointsBackToTheDefinitionWithAFullWidthBlank) {
    const std::string source = *Utf8ToShiftJis(
        "// 登場人物\r\n#DEFINE 主人公　ミナ\r\n:a\r\n[主人公]です\r\n[相棒]も\r\n#END\r\n");
    const Scenario scenario = ReadScenario(source, ReadOptions{});
    std::vector<std::string> hints;
    for (const Diagnostic& d : scenario.Diagnostics)
        if (d.Code == "W-name-unknown") hints.push_back(PointedBackToDefinition(scenario, d).Hint);
    const std::vector<std::string> expected = {
        "2 行目の #DEFINE は名前と値の間が全角空白のため、「主人公」を定義していません", ""};
    EXPECT_EQ(hints, expected);
}

}  // namespace
}  // namespace kora
