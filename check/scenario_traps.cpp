#include "check/scenario_traps.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "platform/shift_jis.h"
#include "translator/command_table.h"
#include "translator/finding_registry.h"

namespace kora {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t';
}

// The source's lines as characters, split as the translator splits them (at
// CR LF, a CR alone or an LF alone); a line that does not decode is empty.
std::vector<std::u32string> SourceLines(std::string_view source) {
    const bool utf8 = source.substr(0, kByteOrderMark.size()) == kByteOrderMark;
    if (utf8) source.remove_prefix(kByteOrderMark.size());
    std::vector<std::u32string> lines;
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = source.size();
        const std::string_view bytes = source.substr(start, end - start);
        std::optional<std::u32string> text = utf8 ? Utf8ToUnicode(bytes) : ShiftJisToUnicode(bytes);
        // A line the reader refuses (a NUL byte, bytes it cannot read) is
        // no story text.
        const bool readable = text && bytes.find('\0') == std::string_view::npos;
        lines.push_back(readable ? std::move(*text) : std::u32string());
        start = end + 1;
        if (end < source.size() && source[end] == '\r' && start < source.size() &&
            source[start] == '\n')
            ++start;
    }
    return lines;
}

// The command a line starting with "#" names; nullptr for a definition, an
// unknown word or any other line.
const CommandEntry* LineCommand(std::u32string_view line) {
    if (line.empty() || line[0] != U'#') return nullptr;
    size_t end = 1;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    return FindCommand(line.substr(1, end - 1));
}

bool IsDefinition(std::u32string_view line) {
    if (line.size() < 7 || line[0] != U'#') return false;
    std::u32string word(line.substr(1, 6));
    for (char32_t& c : word)
        if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';
    return word == U"DEFINE" || line.substr(1, 2) == U"定義";
}

bool IsComment(std::u32string_view line) {
    return line.size() >= 2 && line[0] == U'/' && line[1] == U'/';
}

int32_t Column(size_t index) {
    return static_cast<int32_t>(index) + 1;
}

// What the line-by-line reading learns about each scene: whether anything
// on it waits for the reader (a wait for a tap; text, choices and tap areas
// the model tells).
struct SceneLines {
    bool waits = false;
};

void LineTraps(const std::vector<std::u32string>& lines, const Scenario& scenario,
               std::vector<SceneLines>& scenes, std::vector<Diagnostic>& findings) {
    int32_t scene = 0;
    // The scene's #END, #JUMP or #RETURN, once one has been read.
    std::optional<std::u32string> ended_by;
    bool unreachable_told = false;
    for (size_t index = 0; index < lines.size(); ++index) {
        const auto line_number = static_cast<int32_t>(index) + 1;
        // Scenes open at their opening lines, the automatic ones too.
        while (scene + 1 < static_cast<int32_t>(scenario.Scenes.size()) &&
               scenario.Scenes[scene + 1].OpeningLine <= line_number &&
               scenario.Scenes[scene + 1].OpeningLine > 0) {
            ++scene;
            ended_by.reset();
            unreachable_told = false;
        }
        const std::u32string& line = lines[index];
        if (line.empty() || IsComment(line) || line[0] == U':' || IsDefinition(line)) continue;

        size_t blanks = 0;
        while (blanks < line.size() && IsBlank(line[blanks])) ++blanks;
        if (blanks > 0 && blanks < line.size() && line[blanks] == U'#') {
            const std::u32string_view rest = std::u32string_view(line).substr(blanks);
            size_t end = 1;
            while (end < rest.size() && !IsBlank(rest[end])) ++end;
            findings.push_back(MakeFinding(FindingId::kIndentedCommand,
                                           {line_number, Column(blanks), Column(blanks + end)},
                                           {UnicodeToUtf8(rest.substr(0, end))}));
        }

        const CommandEntry* command = LineCommand(line);
        if (ended_by && !unreachable_told && scene > 0 && line[0] != U'#') {
            unreachable_told = true;
            findings.push_back(MakeFinding(FindingId::kUnreachableAfterEnd, {line_number, 0, 0},
                                           {"#" + UnicodeToUtf8(*ended_by)}));
        }
        if (command == nullptr) continue;
        if (command->Id == Command::kWaitForTap && static_cast<size_t>(scene) < scenes.size())
            scenes[scene].waits = true;
        if (command->Id == Command::kEnd || command->Id == Command::kJump ||
            command->Id == Command::kReturn) {
            if (!ended_by) {
                size_t end = 1;
                while (end < line.size() && !IsBlank(line[end])) ++end;
                ended_by = line.substr(1, end - 1);
            }
        }
    }
}

// A scene whose items end in a jump with no text, wait, choice or tap area
// before it, in a cycle of such scenes, loops for ever.
void LoopTraps(const Scenario& scenario, const std::vector<SceneLines>& scenes,
               std::vector<Diagnostic>& findings) {
    const auto count = static_cast<int32_t>(scenario.Scenes.size());
    std::vector<bool> stops(count, false);
    std::vector<const Reference*> last_jump(count, nullptr);
    for (int32_t s = 1; s < count; ++s)
        stops[s] = scenario.Scenes[s].FirstTextLine != 0 || scenes[s].waits;
    for (const Reference& reference : scenario.References) {
        if (reference.FromScene <= 0 || reference.FromScene >= count) continue;
        if (reference.Kind == ReferenceKind::kJump)
            last_jump[reference.FromScene] = &reference;
        else
            stops[reference.FromScene] = true;  // a choice, a tap area, a call or a flag jump
    }
    // Where a scene that does not stop goes next: its jump's scene, the
    // next scene when it falls through; 0 when it ends otherwise.
    auto next = [&](int32_t s) -> int32_t {
        const SceneEntry& entry = scenario.Scenes[s];
        if (entry.End == SceneEnd::kJump && last_jump[s] != nullptr)
            return last_jump[s]->TargetScene;
        if (entry.End == SceneEnd::kFallsThrough && s + 1 < count) return s + 1;
        return 0;
    };
    std::set<int32_t> told;
    for (int32_t start = 1; start < count; ++start) {
        if (stops[start]) continue;
        int32_t at = start;
        std::set<int32_t> seen;
        while (at > 0 && !stops[at] && seen.insert(at).second) at = next(at);
        if (at != start) continue;
        // Every scene of the cycle is silent; the jump back to the first of
        // them is told, once for the cycle.
        int32_t closing = 0;
        for (int32_t s : seen)
            if (next(s) <= s && scenario.Scenes[s].End == SceneEnd::kJump) closing = s;
        if (closing == 0 || !told.insert(*seen.begin()).second) continue;
        const Reference& jump = *last_jump[closing];
        const std::string target = WrittenText(scenario.Scenes[jump.TargetScene].Label);
        findings.push_back(
            MakeFinding(seen.size() == 1 ? FindingId::kEndlessLoopSelf : FindingId::kEndlessLoop,
                        jump.Place, {target}));
    }
}

constexpr char32_t kFullWidthBlank = U'\u3000';

void DefinitionTraps(const Scenario& scenario, std::vector<Diagnostic>& findings) {
    for (size_t i = 1; i < scenario.Definitions.size(); ++i) {
        const DefineEntry& definition = scenario.Definitions[i];
        if (definition.Line == 0 || definition.Name.find(kFullWidthBlank) == std::u32string::npos)
            continue;
        findings.push_back(MakeFinding(FindingId::kDefinitionFullWidthBlank,
                                       {definition.Line, 0, 0}, {WrittenText(definition.Name)}));
    }
}

}  // namespace

Diagnostic PointedBackToDefinition(const Scenario& scenario, Diagnostic finding) {
    if (finding.Code != Describe(FindingId::kNameUnknown).Code) return finding;
    for (size_t i = 1; i < scenario.Definitions.size(); ++i) {
        const DefineEntry& definition = scenario.Definitions[i];
        const size_t blank = definition.Name.find(kFullWidthBlank);
        if (definition.Line == 0 || blank == std::u32string::npos) continue;
        const std::string name = WrittenText(definition.Name.substr(0, blank));
        if (finding.Message.find("「" + name + "」") == std::string::npos) continue;
        return MakeFinding(FindingId::kNameUnknownAfterFullWidthBlank, finding.Place,
                           {name, std::to_string(definition.Line)});
    }
    return finding;
}

namespace {

// A source saved as UTF-16 is refused as a whole: its one error says all
// there is to say, and nothing else is looked for in it.
bool RefusedAsUtf16(const Scenario& scenario) {
    const FindingDescriptor& utf16 = Describe(FindingId::kUtf16Source);
    return std::any_of(
        scenario.Diagnostics.begin(), scenario.Diagnostics.end(),
        [&](const Diagnostic& d) { return d.Code == utf16.Code && d.Message == utf16.Message; });
}

}  // namespace

std::vector<Diagnostic> ScenarioTraps(const Scenario& scenario, std::string_view source) {
    std::vector<Diagnostic> findings;
    if (RefusedAsUtf16(scenario)) return findings;
    if (scenario.SceneCount == 0) {
        const int32_t text_line = scenario.Scenes[0].FirstTextLine;
        findings.push_back(text_line > 0
                               ? MakeFinding(FindingId::kTextWithoutLabel, {text_line, 0, 0})
                               : MakeFinding(FindingId::kNoScene, {}));
        return findings;
    }
    const std::vector<std::u32string> lines = SourceLines(source);
    std::vector<SceneLines> scenes(scenario.Scenes.size());
    LineTraps(lines, scenario, scenes, findings);
    LoopTraps(scenario, scenes, findings);
    DefinitionTraps(scenario, findings);
    return findings;
}

}  // namespace kora
