// The scenario language reference and its examples: every command the
// translator accepts is in the reference, every example shown there is a file
// under docs/examples, and every such file translates as the reference says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/shift_jis.h"
#include "project/project_file.h"
#include "tests/support/temp_folder.h"
#include "translator/command_table.h"
#include "translator/finding_registry.h"
#include "translator/translator.h"

namespace kora::testing {
namespace {

namespace fs = std::filesystem;

// KORA_DOCS_DIR is given at build time; the reference and its examples are read from there.
const fs::path kDocs = KORA_DOCS_DIR;
const fs::path kExamples = kDocs / "examples";

std::string Reference() {
    return ReadFile((kDocs / "scenario-language.md").string());
}

// A failed conversion fails the running test, then gives empty text so the later checks still run.
std::string Utf8(const std::string& shift_jis) {
    auto text = ShiftJisToUtf8(shift_jis);
    EXPECT_TRUE(text.has_value());
    return text.value_or("");
}

// getline splits at LF; dropping a final CR makes CR LF and LF text give the same lines. Text
// without a final break still gives its last line, and a final break adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The example files, relative to docs/examples, sorted.
std::vector<std::string> ExampleFiles() {
    std::vector<std::string> files;
    // Recursive, so examples in subfolders count; generic_string gives forward slashes, matching
    // how the reference links them.
    for (const auto& entry : fs::recursive_directory_iterator(kExamples)) {
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), kExamples).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// An example shown in the reference: a line "[examples/NAME](examples/NAME)"
// followed by a fenced block, which shows the file's text.
struct ShownExample {
    std::string file;
    std::string text;
};

std::vector<ShownExample> ShownExamples() {
    std::vector<ShownExample> shown;
    const std::vector<std::string> lines = Lines(Reference());
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.rfind("[examples/", 0) != 0) continue;
        // 10 is the length of "[examples/"; the name runs up to the first ']', and the next check
        // requires the whole line to be the link form.
        const std::string name = line.substr(10, line.find(']') - 10);
        EXPECT_EQ(line, "[examples/" + name + "](examples/" + name + ")");
        size_t at = i + 1;
        while (at < lines.size() && lines[at].empty()) ++at;
        EXPECT_TRUE(at < lines.size() && lines[at] == "```") << name << " has no block after it";
        std::string text;
        // Each block line ends with "\n", the trailing one included, the same way the file's text
        // is rebuilt before the comparison. A block with no closing fence runs to the end.
        for (++at; at < lines.size() && lines[at] != "```"; ++at) text += lines[at] + "\n";
        shown.push_back({name, text});
        // The loop goes on after the closing fence, so a link line inside a block is never read as
        // an example.
        i = at;
    }
    return shown;
}

TEST(ScenarioLanguageReference, NamesEveryCommandOfTheTranslatorWithItsOpcode) {
    const std::string reference = Reference();
    ASSERT_FALSE(CommandTable().empty());
    for (const CommandEntry& command : CommandTable()) {
        for (const std::string& name : command.Names) {
            // The name and the opcode may be found anywhere in the reference, not only in the
            // command table.
            const std::string written = "`#" + name + "`";
            EXPECT_NE(reference.find(written), std::string::npos)
                << written << " is not in the reference";
        }
        const std::string opcode = "`" + command.Opcode + "`";
        EXPECT_NE(reference.find(opcode), std::string::npos)
            << opcode << " is not in the reference";
    }
}

// Every finding code the check can give has a row of the reference's table of
// findings ("| `W-code` | ..."), with its severity as the table words it.
TEST(ScenarioLanguageReference, ExplainsEveryFindingCode) {
    const std::string reference = Reference();
    ASSERT_FALSE(AllFindingCodes().empty());
    for (const std::string_view code : AllFindingCodes()) {
        const std::string row = "| `" + std::string(code) + "` | ";
        const size_t at = reference.find(row);
        ASSERT_NE(at, std::string::npos) << code << " has no row in the reference";
        // エラー for an error, otherwise 警告; compare gives 0 when the text right after the row's
        // opening matches that word.
        const std::string level =
            FindFindingCode(code)->Level == Severity::kError ? "エラー" : "警告";
        EXPECT_EQ(reference.compare(at + row.size(), level.size(), level), 0)
            << code << " is not shown as " << level;
    }
}

// The command table of the reference: one row per command, its names, the
// opcode and how many arguments are written ("N" or "least〜most").
TEST(ScenarioLanguageReference, CommandTableRowsAgreeWithTheTranslator) {
    std::map<std::string, std::vector<std::string>> rows;  // English name -> cells
    for (const std::string& line : Lines(Reference())) {
        const size_t name_start = line.find("`#");
        // The row must start with "| " and have "`#" within its first four characters; a line
        // without "`#" gets npos, which is above 3, and is skipped.
        if (line.rfind("| ", 0) != 0 || name_start > 3) continue;
        const size_t name_end = line.find('`', name_start + 1);
        std::vector<std::string> cells;
        // Dropping "| " makes the first cell the name cell. Each cell loses one space at each end.
        // A closing '|' gives no empty last cell, so a full row has five cells.
        std::istringstream in(line.substr(2));
        for (std::string cell; std::getline(in, cell, '|');) {
            if (!cell.empty() && cell.front() == ' ') cell.erase(0, 1);
            if (!cell.empty() && cell.back() == ' ') cell.pop_back();
            cells.push_back(cell);
        }
        // The key is the text between "`#" and the next backtick, so a row is found by the
        // command's first name.
        rows[line.substr(name_start + 2, name_end - name_start - 2)] = cells;
    }
    for (const CommandEntry& command : CommandTable()) {
        SCOPED_TRACE(command.Names.front());
        ASSERT_EQ(rows.count(command.Names.front()), 1u);
        const std::vector<std::string>& cells = rows[command.Names.front()];
        ASSERT_EQ(cells.size(), 5u);
        for (size_t i = 1; i < command.Names.size(); ++i)
            EXPECT_NE(cells[1].find("`#" + command.Names[i] + "`"), std::string::npos);
        EXPECT_EQ(cells[2], "`" + command.Opcode + "`");
        const std::string least = std::to_string(command.Required);
        const std::string most = std::to_string(command.Arguments.size());
        // Required 1 with three arguments must read "1〜3"; 2 required of 2 reads just "2".
        EXPECT_EQ(cells[4], least == most ? least : least + "〜" + most);
    }
    // The counts must match, so a row for a command the translator lacks also fails; two rows with
    // one name would be counted once.
    EXPECT_EQ(rows.size(), CommandTable().size());
}

TEST(ScenarioLanguageReference, ShowsEveryExampleFileExactly) {
    const std::vector<ShownExample> shown = ShownExamples();
    std::set<std::string> shown_files;
    for (const ShownExample& example : shown) {
        shown_files.insert(example.file);
        const fs::path file = kExamples / example.file;
        ASSERT_TRUE(fs::is_regular_file(file)) << example.file;
        const std::string bytes = ReadFile(file.string());
        // Every LF must come right after a CR; an LF as the first byte fails too.
        for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
            EXPECT_TRUE(at > 0 && bytes[at - 1] == '\r')
                << example.file << ": a line without CR LF";
        std::string text;
        // The file is read as Shift-JIS and rebuilt line by line with "\n", the same form
        // ShownExamples gives the block.
        for (const std::string& line : Lines(Utf8(bytes))) text += line + "\n";
        EXPECT_EQ(text, example.text) << example.file;
    }
    // The reverse check: no example file may be missing from the reference.
    for (const std::string& file : ExampleFiles()) {
        EXPECT_TRUE(shown_files.count(file)) << file << " is not shown in the reference";
    }
}

class RecordingLog : public TranslatorHost {
  public:
    void ClearLog() override { lines.clear(); }
    void AppendLogLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

// Each scenario example translates beside the bundled example's pictures. An
// example whose comments begin with "// → " fails with exactly those log
// lines; every other one translates without error.
TEST(ScenarioLanguageReference, EveryScenarioExampleTranslatesAsShown) {
    size_t translated = 0;
    for (const std::string& file : ExampleFiles()) {
        if (fs::path(file).extension() != ".txt") continue;
        SCOPED_TRACE(file);
        TempFolder folder;
        // Every bundled .bmp is copied next to the example, so its picture commands can find their
        // files.
        for (const auto& picture : fs::directory_iterator(KORA_EXAMPLE_DIR)) {
            if (picture.path().extension() == ".bmp")
                fs::copy_file(picture.path(), folder.Path() + picture.path().filename().string());
        }
        const std::string source = folder.Path("story.txt");
        fs::copy_file(kExamples / file, source);
        std::vector<std::string> expected_log;
        for (const std::string& line : Lines(Utf8(ReadFile(source)))) {
            // strlen counts the bytes of the UTF-8 prefix, which is the offset substr needs.
            if (line.rfind("// → ", 0) == 0) expected_log.push_back(line.substr(strlen("// → ")));
        }

        RecordingLog log;
        Translator translator(log);
        CompileSettings settings;
        translator.TranslateScenario(source, settings);
        if (expected_log.empty()) {
            // On failure the first log line is shown to say why.
            EXPECT_EQ(translator.ErrorRisen, 0) << (log.lines.empty() ? "" : log.lines.front());
            EXPECT_GT(translator.SceneCount, 0);
        } else {
            EXPECT_NE(translator.ErrorRisen, 0);
            EXPECT_EQ(log.lines, expected_log);
        }
        ++translated;
    }
    // At least ten .txt examples must run, so an empty or moved examples folder cannot pass with
    // nothing checked.
    EXPECT_GE(translated, 10u);
}

TEST(ScenarioLanguageReference, ProjectFileExampleLoads) {
    InMemoryProjectFields fields;
    // DecodeProjectFile fills the fields from the example's bytes; the values below must match
    // what the example file holds.
    ASSERT_TRUE(DecodeProjectFile(ReadFile((kExamples / "story.txt.krv").string()), fields));
    EXPECT_EQ(fields.Text(TextField::SourceFile), "/home/sora/novel/story.txt");
    EXPECT_EQ(fields.Text(TextField::SmallIcon), "icon_small.bmp");
    EXPECT_EQ(fields.Check(CheckField::Vertical), kUnchecked);
}

}  // namespace
}  // namespace kora::testing
