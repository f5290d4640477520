/*
 * Exercises the translator's ScenarioReader piece by piece: text lines cut into items, bracketed
 * definitions, argument splitting, commands turned into opcode items, picture numbering, label
 * resolution and colour conversion. Cases are written in UTF-8 and pass through B into Shift-JIS
 * before they reach the reader. Results come back through S. Every test starts from the reader
 * that SetUp builds. Tests that change the writing mode or the source's folder call Restart, which
 * replaces the reader and with it everything registered so far. ErrorRisen keeps the reader's last
 * error code, so loops over cases set it back to zero before each one.
 */
#include <memory>

#include "platform/native_path.h"
#include "tests/translator/translation_fixture.h"
#include "translator/escaping.h"
#include "translator/scenario_reader.h"
#include "translator/script_writer.h"

namespace kora::testing {
namespace {

// The translator's parts read and make Shift-JIS bytes; the cases are
// written in UTF-8.
std::string B(const std::string& utf8) {
    return ToShiftJis(utf8);
}
std::string S(const std::string& sjis) {
    // A failed conversion reads as "?", so it shows up as a mismatch instead of dereferencing an
    // empty result.
    return ShiftJisToUtf8(sjis).value_or("?");
}

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

// The reader's parts, used on a fresh reader.
class ComponentsTest : public TranslationTest {
  protected:
    void SetUp() override {
        // The base SetUp runs first because Restart reads source_ and settings_ from the base
        // fixture.
        TranslationTest::SetUp();
        Restart(source_, settings_);
    }
    // A new reader of the source at source_path (its pictures beside it).
    void Restart(const std::string& source_path, const CompileSettings& settings) {
        ReadOptions options;
        // A source named without a folder, such as story.txt, has an empty parent path; the
        // current-folder test shows that images are then looked up in the current folder.
        options.ImageFolder = NativePath(source_path).parent_path();
        options.IsVertical = settings.IsVertical;
        // As in a translation, the reader stops at its first error.
        options.StopAtFirstError = true;
        reader_ = std::make_unique<ScenarioReader>(options);
    }
    // Definitions go in as Shift-JIS; plain ASCII lines are the same bytes either way, so some
    // tests pass them to AddDefinition directly.
    void Define(const std::string& line) { reader_->AddDefinition(B(line)); }
    std::string Argument(const std::string& tail, int n) {
        return S(reader_->ArgumentBytes(B(tail), n));
    }
    ItemBytes TextItems(const std::string& line) { return reader_->TextLineItems(B(line)); }
    // The characters of each item.
    std::vector<size_t> ItemLengths(const ItemBytes& run) {
        std::vector<size_t> lengths;
        size_t start = 0;
        while (start < run.Text.size()) {
            const size_t end = run.Text.find("\" ", start + 1);
            lengths.push_back(CountCharacters(run.Text.substr(start + 1, end - start - 1)));
            start = end + 2;
        }
        return lengths;
    }

    std::unique_ptr<ScenarioReader> reader_;
};

// A horizontal item holds 46 characters and a vertical one holds 40, whatever their width: 92
// half-width a's still make two items. A cut that would split an escape pair moves one character
// later. For 45 あ followed by ソ and its backslash, ソ is the 46th character, its backslash joins
// it, and the item grows to 47. For 44 a's followed by ソ, the backslash is the 46th character, so
// b starts a new item.
TEST_F(ComponentsTest, TextLinesAreCutIntoItemsOfTheWritingModesWidth) {
    const struct {
        bool vertical;
        std::string line;
        std::vector<size_t> lengths;
    } cases[] = {
        {false, Repeat("あ", 46), {46}},
        {false, Repeat("あ", 47), {46, 1}},
        {false, Repeat("a", 92), {46, 46}},
        {false, Repeat("a", 93), {46, 46, 1}},
        {true, Repeat("あ", 41), {40, 1}},
        // An escape pair at the cut stays together in the earlier item.
        {false, EscapeBackslashBytes(Repeat("あ", 45) + "ソ"), {47}},
        {false, EscapeBackslashBytes(Repeat("あ", 45) + "ソx"), {47, 1}},
        {false, EscapeBackslashBytes(Repeat("a", 45) + "\\b"), {47, 1}},
        {false, EscapeBackslashBytes(Repeat("a", 44) + "ソb"), {46, 1}},
    };
    for (const auto& c : cases) {
        CompileSettings settings;
        settings.IsVertical = c.vertical;
        // A fresh reader per case, because the writing mode is fixed when the reader is made.
        Restart(source_, settings);
        const ItemBytes run = TextItems(c.line);
        EXPECT_EQ(ItemLengths(run), c.lengths) << c.line;
        // ItemCount must agree with the number of quoted items in Text.
        EXPECT_EQ(run.ItemCount, static_cast<int32_t>(c.lengths.size()));
    }
}

TEST_F(ComponentsTest, OneCharacterLineIsOneItem) {
    const ItemBytes run = TextItems("あ");
    // Even a single character gets the quotes and the trailing blank.
    EXPECT_EQ(S(run.Text), "\"あ\" ");
    EXPECT_EQ(run.ItemCount, 1);
}

// Names match without regard to case. The brackets stay, and only the name between them is
// replaced. The value put in is not scanned again, so [v] becomes [[hero]]. Only the innermost
// bracket pair counts, so "[a[b]" replaces just b. Blanks inside the brackets are kept, so "[
// hero]" does not match.
TEST_F(ComponentsTest, BracketedNamesOfDefinitionsAreReplacedEachPairOnItsOwn) {
    Define("DEFINE Hero 5");
    Define("DEFINE y 7");
    Define("DEFINE b 2");
    Define("DEFINE v [hero]");
    const struct {
        std::string line, text;
    } cases[] = {
        {"[hero] [HERO]", "\"[5] [5]\" "},
        {"[x][y]", "\"[x][7]\" "},
        {"[a[b]", "\"[a[2]\" "},
        {"[abc", "\"[abc\" "},
        {"[ hero]", "\"[ hero]\" "},
        {"[v]", "\"[[hero]]\" "},
        {"  [y]  ", "\"  [7]  \" "},
        // ゼ is 83 5B: its second byte is no "["; in 亜 (88 9F) both bytes
        // lie in the lead-byte range.
        {"ゼy]", "\"ゼy]\" "},
        {"亜ゼy]", "\"亜ゼy]\" "},
        {"亜[y]ゼ", "\"亜[7]ゼ\" "},
    };
    for (const auto& c : cases) EXPECT_EQ(S(TextItems(c.line).Text), c.text);
    // A pair cut across two items sees the item boundary inside its name.
    const std::string cut = Repeat("a", 44) + "[hero]";
    EXPECT_EQ(S(TextItems(cut).Text), "\"" + Repeat("a", 44) + "[h\" \"ero]\" ");
}

// A single blank or comma ends an argument, and each further blank starts an empty one: in "A  B"
// the second argument is empty and the third is B. Quotes group blanks, are dropped, and join the
// text on either side ("a\"b c\"d" gives "ab cd"). An unclosed quote runs to the end. A tab
// separates, but a full-width space does not. An argument past the end reads as empty.
TEST_F(ComponentsTest, ArgumentsAreSplitAtBlanksAndCommasOutsideQuotes) {
    const struct {
        std::string tail;
        int n;
        std::string argument;
    } cases[] = {
        {"A,B", 0, "A"},
        {"A,B", 1, "B"},
        {"A  B", 1, ""},
        {"A  B", 2, "B"},
        {" A", 0, ""},
        {"\"A B\",D", 0, "A B"},
        {"\"A B\",D", 1, "D"},
        {"", 3, ""},
        {"a\"b c\"d e", 0, "ab cd"},
        {"\"open a b", 0, "open a b"},
        {"x　y z", 0, "x　y"},
        {"a\tb c", 1, "c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Argument(c.tail, c.n), c.argument) << c.tail << " #" << c.n;
}

// Only a whole argument is replaced, and its case does not matter: x finds X, X gives Y, and Y
// gives Z, while xx stays as written. A quoted argument is still replaced.
TEST_F(ComponentsTest, DefinitionsApplyToWholeArgumentsAndChainForwards) {
    Define("DEFINE X Y");
    Define("DEFINE Y Z");
    EXPECT_EQ(Argument("x", 0), "Z");
    Define("DEFINE W X");  // the value is substituted when the definition is made
    // Entries count from 1, so entry 3 is W, whose value was already Z when it was added.
    EXPECT_EQ(UnicodeToUtf8(reader_->DefineTable[3].Value), "Z");
    EXPECT_EQ(Argument("\"w\" xx", 0), "Z");
    EXPECT_EQ(Argument("\"w\" xx", 1), "xx");
    EXPECT_EQ(reader_->ErrorRisen, 0);
}

TEST_F(ComponentsTest, RedefiningThroughAValueAddsAnEntryRedefiningANameFails) {
    Define("DEFINE A 1");
    // A's value 1 becomes entry 2's name, so A reads as 1 and then as 2 through the chain.
    Define("DEFINE A 2");  // the name reads as 1: a new entry named 1
    EXPECT_EQ(reader_->ErrorRisen, 0);
    EXPECT_EQ(Argument("A", 0), "2");
    EXPECT_EQ(Argument("1", 0), "2");

    Define("DEFINE B B");
    // b reads as B and names entry 3, which already exists; AddDefinition refuses it and returns
    // that entry's number, 3.
    EXPECT_EQ(reader_->AddDefinition("DEFINE b C"), 3);
    EXPECT_EQ(reader_->ErrorRisen, kDefinitionRefused);
}

TEST_F(ComponentsTest, TwoHundredFiftyFiveDefinitionsFitTheNextIsRefused) {
    for (int i = 1; i <= 255; ++i)
        EXPECT_EQ(reader_->AddDefinition("DEFINE n" + std::to_string(i) + " v"), i);
    EXPECT_EQ(reader_->ErrorRisen, 0);
    // Entries 1 to 255 fit. The 256th returns -1, sets kDefinitionRefused, and leaves NextDefine
    // at 256.
    EXPECT_EQ(reader_->AddDefinition("DEFINE n256 v"), -1);
    EXPECT_EQ(reader_->ErrorRisen, kDefinitionRefused);
    EXPECT_EQ(reader_->NextDefine, 256);
}

TEST_F(ComponentsTest, EmptyNamedDefinitionMakesEveryEmptyArgumentPresent) {
    // Every empty argument now matches the empty name, so even a missing one, or one at index -1,
    // is present and reads as v.
    Define("DEFINE  v");  // two blanks: the name is empty
    EXPECT_EQ(Argument("", 5), "v");
    EXPECT_TRUE(reader_->HasArgument("", 9));
    EXPECT_TRUE(reader_->HasArgument("", -1));
}

// The Shift-JIS command line, the expected items as UTF-8, the item count and the error code left
// in ErrorRisen.
struct CommandCase {
    std::string line;
    std::string text;
    int count;
    int error;
};

// Label arguments come out wrapped in the label markers that ResolveLabelReferences replaces
// later. A missing argument still fills its item, with an empty or default value, and sets error
// 7, which is kWrongArgumentCount. PICTURE writes 3000 plus the picture's number, and layers write
// 3500 plus a number counted apart from pictures, so bg.bmp and fg.bmp both get 1. Numeric
// arguments lose the blanks inside their quotes, while a label such as " a " keeps them. An
// unknown command, an empty line, a leading blank or a full-width space after the command gives no
// items and error 4.
TEST_F(ComponentsTest, CommandsBecomeTheirOpcodeAndArgumentItems) {
    TouchImage("bg.bmp");
    TouchImage("fg.bmp");
    Define("DEFINE goal end");
    const CommandCase cases[] = {
        {"CHOICE2 q a b l1 l2",
         "\"#CHOICE2\" \"q\" \"a\" \"b\" \"zz!\\|[l1]\\w^!z\" \"zz!\\|[l2]\\w^!z\" ", 6, 0},
        {"CHOICE2 q a b l1",
         "\"#CHOICE2\" \"q\" \"a\" \"b\" \"zz!\\|[l1]\\w^!z\" \"zz!\\|[]\\w^!z\" ", 6, 7},
        {"選択肢 \"a b\" c d e f g h",
         "\"#CHOICE\" \"a b\" \"c\" \"d\" \"e\" \"zz!\\|[f]\\w^!z\" \"zz!\\|[g]\\w^!z\" "
         "\"zz!\\|[h]\\w^!z\" ",
         8, 0},
        {"FLAGADD 1 2", "\"#FLAGCALC\" \"1\" \"2\" \"0\" ", 4, 0},
        {"flagadd 1", "\"#FLAGCALC\" \"1\" \"0\" \"0\" ", 4, 7},
        {"FLAGMIN 1 2", "\"#FLAGCALC\" \"1\" \"2\" \"1\" ", 4, 0},
        {"フラグ乗算 1 2", "\"#FLAGCALC\" \"1\" \"2\" \"2\" ", 4, 0},
        {"FLAGDIV 1 2 3", "\"#FLAGCALC\" \"1\" \"2\" \"3\" ", 4, 0},
        {"FLAGCOMPARE 1 2 3", "\"#FLAGCOMP\" \"1\" \"2\" \"3\" ", 4, 0},
        {"FLAGJUMP 1 2 x", "\"#FLAGJUMP\" \"1\" \"2\" \"zz!\\|[x]\\w^!z\" ", 4, 0},
        {"JUMP goal", "\"#JUMP\" \"zz!\\|[end]\\w^!z\" ", 2, 0},
        {"JUMP", "\"#JUMP\" \"zz!\\|[]\\w^!z\" ", 2, 7},
        {"JUMP \" a \"", "\"#JUMP\" \"zz!\\|[ a ]\\w^!z\" ", 2, 0},
        {"PICTURE bg.bmp", "\"#LOADPICTURE\" \"3001\" \"1 \" ", 3, 0},
        {"PICTURE", "\"#LOADPICTURE\" \"3000\" \"1 \" ", 3, 7},
        {"SETFLAG 1 2", "\"#FLAGSET\" \"1\" \"2\" ", 3, 0},
        {"CLS a b", "\"#CLS\" ", 1, 0},
        {"終了", "\"#END\" ", 1, 0},
        {"RETURN", "\"#RETURN\" ", 1, 0},
        {"WAITFORTAP", "\"#WAITTAP\" ", 1, 0},
        {"ERASEPAINT", "\"#ERASEPAINT\" \"1\" ", 2, 0},
        {"ERASEPAINT 3", "\"#ERASEPAINT\" \"3\" ", 2, 0},
        {"LAYER1 fg.bmp 1 2", "\"#LOADLAYERA\" \"3501\" \"1\" \"2\" \"1\" ", 5, 0},
        {"レイヤー２ fg.bmp \" 1 \" 2 0", "\"#LOADLAYERB\" \"3501\" \"1\" \"2\" \"0\" ", 5, 0},
        {"LAYER2 fg.bmp 1", "\"#LOADLAYERB\" \"3501\" \"1\" \"1\" \"1\" ", 5, 7},
        {"PAINT ff 10 [c]", "\"#PAINT\" \"255\" \"16\" \"[c]\" \"1\" ", 5, 0},
        {"PAINT FFFF 0 0 2", "\"#PAINT\" \"-1\" \"0\" \"0\" \"2\" ", 5, 0},
        {"ERASELAYER1", "\"#LOADLAYERA\" \"0\" \"0\" \"0\" \"1\" ", 5, 0},
        {"ERASELAYER2 3", "\"#LOADLAYERB\" \"0\" \"0\" \"0\" \"3\" ", 5, 0},
        {"レイヤー1消去 a b", "\"#LOADLAYERA\" \"0\" \"0\" \"0\" \"a\" ", 5, 0},
        {"ERASELAYER1 a b c", "\"#LOADLAYERA\" \"0\" \"0\" \"0\" \"a\" ", 5, 7},
        {"ERASELAYER1 a b c d", "\"#LOADLAYERA\" \"0\" \"0\" \"0\" \"a\" ", 5, 0},
        {"RND 1 \" 9 \"", "\"#RND\" \"1\" \"9\" ", 3, 0},
        {"GOSUB sub", "\"#GOSUB\" \"zz!\\|[sub]\\w^!z\" ", 2, 0},
        {"JUMPINRECT \" 1\" 2 3 4 \" l \"",
         "\"#INRECT\" \"1\" \"2\" \"3\" \"4\" \"zz!\\|[l]\\w^!z\" ", 6, 0},
        {"NOSUCH a", "", 0, 4},
        {"", "", 0, 4},
        {" JUMP a", "", 0, 4},
        {"JUMP　a", "", 0, 4},
        {"二択選択肢", "\"#CHOICE2\" \"\" \"\" \"\" \"zz!\\|[]\\w^!z\" \"zz!\\|[]\\w^!z\" ", 6, 7},
    };
    for (const auto& c : cases) {
        reader_->ErrorRisen = 0;
        const ItemBytes run = reader_->CommandItems(B(c.line));
        EXPECT_EQ(S(run.Text), c.text) << c.line;
        EXPECT_EQ(run.ItemCount, c.count) << c.line;
        EXPECT_EQ(reader_->ErrorRisen, c.error) << c.line;
    }
}

TEST_F(ComponentsTest, ErrorCodesOfOneCommandLeaveTheLastOneSet) {
    // The empty file name first sets 5 (from the register step), then the argument count sets 7;
    // only the last code remains.
    reader_->CommandItems("PICTURE");  // 5 from the empty file name, then 7
    EXPECT_EQ(reader_->ErrorRisen, kWrongArgumentCount);
    reader_->ErrorRisen = 0;
    reader_->CommandItems("PICTURE none.bmp");
    EXPECT_EQ(reader_->ErrorRisen, kImageNotFound);
}

// Lookups ignore case, and each name is numbered once. Passing true counts from a separate table,
// so B.bmp gets 1 there while it holds 2 among pictures.
TEST_F(ComponentsTest, ImagesAreNumberedOnceWithoutRegardToCase) {
    TouchImage("a.bmp");
    TouchImage("B.bmp");
    EXPECT_EQ(reader_->RegisterImage("a.bmp", false), 1);
    // Found as B.bmp when the exact name is missing; the script keeps the name as written.
    EXPECT_EQ(reader_->RegisterImage("b.bmp", false), 2);
    EXPECT_EQ(reader_->RegisterImage("B.bmp", false), 2);
    EXPECT_EQ(reader_->RegisterImage("B.bmp", true), 1);
    EXPECT_EQ(reader_->PictureTable[2], U"b.bmp");
    EXPECT_EQ(reader_->ErrorRisen, 0);
    // A translation looks each name up once; the next one finds the file gone.
    std::filesystem::remove(folder_ / "a.bmp");
    // The reader already knows a.bmp, so it does not look at the folder again.
    EXPECT_EQ(reader_->RegisterImage("a.bmp", false), 1);
    Restart(source_, settings_);
    EXPECT_EQ(reader_->RegisterImage("a.bmp", false), 0);
    EXPECT_EQ(reader_->ErrorRisen, kImageNotFound);
}

TEST_F(ComponentsTest, ASourceNamedWithoutAFolderFindsImagesInTheCurrentFolderInAnyCase) {
    TouchImage("B.bmp");
    // The current folder is put back before any expectation, so later tests run in the folder they
    // started in.
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    Restart("story.txt", settings_);
    const int16_t index = reader_->RegisterImage("b.bmp", false);
    std::filesystem::current_path(saved);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(reader_->ErrorRisen, 0);
}

TEST_F(ComponentsTest, TwoFilesDifferingOnlyInCaseLeaveTheNameUnfound) {
    TouchImage("c.bmp");
    TouchImage("C.BMP");
    // On a file system that ignores case, both names are one file and the ambiguity this test
    // needs cannot arise.
    if (std::filesystem::equivalent(folder_ / "c.bmp", folder_ / "C.BMP")) {
        GTEST_SKIP() << "this file system holds c.bmp and C.BMP as one file (Windows)";
    }
    EXPECT_EQ(reader_->RegisterImage("c.bmp", false), 1);  // the exact name is always taken
    // C.bmp has no exact match, and both files match it without regard to case, so it resolves to
    // neither.
    EXPECT_EQ(reader_->RegisterImage("C.bmp", false), 0);
    EXPECT_EQ(reader_->ErrorRisen, kImageNotFound);
}

TEST_F(ComponentsTest, TwoHundredFiftyFivePicturesFitAndKnownOnesStillResolve) {
    for (int i = 1; i <= 256; ++i) TouchImage("p" + std::to_string(i) + ".bmp");
    for (int i = 1; i <= 255; ++i)
        ASSERT_EQ(reader_->RegisterImage("p" + std::to_string(i) + ".bmp", false), i);
    // The table holds numbers 1 to 255. A full table returns -1 with kImageTableFull, yet a name
    // already in it still returns its number.
    EXPECT_EQ(reader_->RegisterImage("p256.bmp", false), -1);
    EXPECT_EQ(reader_->ErrorRisen, kImageTableFull);
    reader_->ErrorRisen = 0;
    EXPECT_EQ(reader_->RegisterImage("p7.bmp", false), 7);
    EXPECT_EQ(reader_->ErrorRisen, 0);
}

TEST_F(ComponentsTest, LabelReferencesResolveToTheLastSceneBearingTheLabel) {
    Scenario scenario;
    // Scene 0 is the text before the first label, so three labeled scenes need four slots.
    scenario.Scenes.resize(4);
    scenario.SceneCount = 3;
    scenario.Scenes[1].Label = U"Open";
    scenario.Scenes[2].Label = U"";
    scenario.Scenes[3].Label = U"OPEN";
    const SceneIndex index = MakeSceneIndex(scenario);
    bool missing = false;
    // Builds one label item, wrapped in its markers, followed by whatever text comes after it.
    auto body = [](const std::u32string& label, const std::string& after) {
        return *UnicodeToShiftJis(U"\"" + kLabelOpenMarker + label + kLabelCloseMarker + U"\" ") +
               after;
    };
    // "open" matches Open and OPEN without regard to case, and the later scene, 3, wins.
    EXPECT_EQ(ResolveLabelReferences(body(U"open", "\"x\" "), index, missing), "\"3\" \"x\" ");
    EXPECT_EQ(ResolveLabelReferences(body(U"", ""), index, missing), "\"2\" ");
    EXPECT_FALSE(missing);
    // A trailing blank stops a match, so the item becomes "0" and missing is set; missing is only
    // ever set, never cleared by a later match.
    EXPECT_EQ(ResolveLabelReferences(body(U"open ", "") + body(U"Open", ""), index, missing),
              "\"0\" \"3\" ");
    EXPECT_TRUE(missing);
}

// Hex digits are read until the first non-hex character: "1g" gives 1, and "g1" or an empty string
// gives 0. Up to four digits read as a signed 16-bit value (FFFF gives -1, 8000 gives -32768),
// while longer values read as 32-bit (10000 gives 65536, FFFFFFFF gives -1). In 123456789 only the
// first eight digits, 12345678 hex, give 305419896. An argument starting with "[" is left as
// written.
TEST_F(ComponentsTest, ColourArgumentsAreHexadecimalTurnedDecimal) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"ff", "255"},      {"FFFF", "-1"},
        {"8000", "-32768"}, {"", "0"},
        {"g1", "0"},        {"1g", "1"},
        {"[x", "[x"},       {"10000", "65536"},
        {"FFFFFFFF", "-1"}, {"123456789", "305419896"},
    };
    for (const auto& c : cases) EXPECT_EQ(ScenarioReader::ColourBytes(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace kora::testing
