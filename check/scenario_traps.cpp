#include "check/scenario_traps.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/shift_jis.h"
#include "translator/command_table.h"
#include "translator/finding_registry.h"
#include "translator/line_ends.h"
#include "translator/shift_jis_codes.h"

namespace kora {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Blanks, "#", ":" and "/" are one byte in both encodings and never part of
// another character, so a line's shape is read on its bytes.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

int32_t Column(size_t index) {
    return static_cast<int32_t>(index) + 1;
}

// A line the reader refuses (a NUL byte, bytes it cannot read) is no story
// text and no command.
bool ReadableShiftJis(std::string_view line) {
    if (line.find('\0') != std::string_view::npos) return false;
    return ShiftJisCodes::Get().Decode(line).find(U'\uFFFD') == std::u32string::npos;
}

bool ReadableUtf8(std::string_view line) {
    return line.find('\0') == std::string_view::npos && Utf8ToUnicode(line).has_value();
}

size_t Utf8Characters(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// What the line-by-line reading learns about each scene: whether anything
// on it waits for the reader (a wait for a tap; text, choices and tap areas
// the model tells).
struct SceneLines {
    bool waits = false;
};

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

void TrapSearch::Line(int32_t number, std::string_view shift_jis_line) {
    AnyLine(number, shift_jis_line, Encoding::kShiftJis);
}

void TrapSearch::Utf8Line(int32_t number, std::string_view utf8_line) {
    AnyLine(number, utf8_line, Encoding::kUtf8);
}

// Most lines are judged by their first bytes alone; a line is read as
// characters only when something of it is kept: a command that ends a scene
// or waits, an indented command, the first text after a scene's end.
void TrapSearch::AnyLine(int32_t number, std::string_view line, Encoding encoding) {
    if (line.empty() || line[0] == ':' || line.substr(0, 2) == "//") return;
    const bool utf8 = encoding == Encoding::kUtf8;
    auto readable = [&] { return utf8 ? ReadableUtf8(line) : ReadableShiftJis(line); };
    auto characters = [&](std::string_view bytes) {
        return utf8 ? Utf8ToUnicode(bytes).value_or(std::u32string())
                    : ShiftJisCodes::Get().Decode(bytes);
    };

    if (line[0] == '#') {
        // A #DEFINE's word names no command, so definitions fall out here too.
        size_t end = 1;
        while (end < line.size() && !IsBlank(line[end])) ++end;
        const std::string_view word = line.substr(1, end - 1);
        // An ASCII word is looked up on its bytes; any other is read as
        // characters, so that a character written in either of its codes
        // names the same command.
        const bool ascii = std::all_of(word.begin(), word.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        const CommandEntry* command = ascii ? FindCommand(word) : FindCommand(characters(word));
        if (command == nullptr) return;
        const bool waits = command->Id == Command::kWaitForTap;
        const bool ends = command->Id == Command::kEnd || command->Id == Command::kJump ||
                          command->Id == Command::kReturn;
        if ((!waits && !ends) || !readable()) return;
        if (waits) {
            marks_.push_back({number, Event::kWait, 0});
            return;
        }
        marks_.push_back({number, Event::kEnder, static_cast<uint32_t>(enders_.size())});
        enders_.push_back(utf8 ? std::string(word) : UnicodeToUtf8(characters(word)));
        ended_ = true;
        return;
    }

    size_t blanks = 0;
    while (blanks < line.size() && IsBlank(line[blanks])) ++blanks;
    const bool indented = blanks > 0 && blanks < line.size() && line[blanks] == '#';
    if ((!indented && !ended_) || !readable()) return;
    if (indented) {
        const std::string_view rest = line.substr(blanks);
        size_t end = 1;
        while (end < rest.size() && !IsBlank(rest[end])) ++end;
        const std::string_view word = rest.substr(0, end);
        const size_t length = utf8 ? Utf8Characters(word) : CountCharacters(word);
        marks_.push_back({number, Event::kIndented, static_cast<uint32_t>(indented_.size())});
        indented_.push_back(MakeFinding(
            FindingId::kIndentedCommand, {number, Column(blanks), Column(blanks + length)},
            {utf8 ? std::string(word) : UnicodeToUtf8(characters(word))}));
    }
    if (ended_) {
        marks_.push_back({number, Event::kText, 0});
        ended_ = false;
    }
}

std::vector<Diagnostic> TrapSearch::Finish(const Scenario& scenario) {
    std::vector<Diagnostic> findings;
    const std::vector<Mark> marks = std::exchange(marks_, {});
    std::vector<Diagnostic> indented = std::exchange(indented_, {});
    const std::vector<std::string> enders = std::exchange(enders_, {});
    ended_ = false;
    if (RefusedAsUtf16(scenario)) return findings;
    if (scenario.SceneCount == 0) {
        const int32_t text_line = scenario.Scenes[0].FirstTextLine;
        findings.push_back(text_line > 0
                               ? MakeFinding(FindingId::kTextWithoutLabel, {text_line, 0, 0})
                               : MakeFinding(FindingId::kNoScene, {}));
        return findings;
    }

    std::vector<SceneLines> scenes(scenario.Scenes.size());
    int32_t scene = 0;
    // The scene's first #END, #JUMP or #RETURN, once one has been read.
    const std::string* ended_by = nullptr;
    bool unreachable_told = false;
    for (const Mark& mark : marks) {
        // Scenes open at their opening lines, the automatic ones too.
        while (scene + 1 < static_cast<int32_t>(scenario.Scenes.size()) &&
               scenario.Scenes[scene + 1].OpeningLine <= mark.Line &&
               scenario.Scenes[scene + 1].OpeningLine > 0) {
            ++scene;
            ended_by = nullptr;
            unreachable_told = false;
        }
        switch (mark.What) {
            case Event::kIndented:
                findings.push_back(std::move(indented[mark.Index]));
                break;
            case Event::kText:
                if (ended_by != nullptr && !unreachable_told && scene > 0) {
                    unreachable_told = true;
                    findings.push_back(MakeFinding(FindingId::kUnreachableAfterEnd,
                                                   {mark.Line, 0, 0}, {"#" + *ended_by}));
                }
                break;
            case Event::kWait:
                if (static_cast<size_t>(scene) < scenes.size()) scenes[scene].waits = true;
                break;
            case Event::kEnder:
                if (ended_by == nullptr) ended_by = &enders[mark.Index];
                break;
        }
    }
    LoopTraps(scenario, scenes, findings);
    DefinitionTraps(scenario, findings);
    return findings;
}

std::vector<Diagnostic> ScenarioTraps(const Scenario& scenario, std::string_view source) {
    TrapSearch search;
    if (!RefusedAsUtf16(scenario) && scenario.SceneCount > 0) {
        // Lines are fed as the reader read them: UTF-8 after a byte-order
        // mark, unless the reader found Shift-JIS text behind the mark.
        const bool marked = source.substr(0, kByteOrderMark.size()) == kByteOrderMark;
        if (marked) source.remove_prefix(kByteOrderMark.size());
        const std::string_view stray_mark = Describe(FindingId::kStrayByteOrderMark).Code;
        const bool utf8 =
            marked && std::none_of(scenario.Diagnostics.begin(), scenario.Diagnostics.end(),
                                   [&](const Diagnostic& d) { return d.Code == stray_mark; });
        LineEnds ends(source);
        int32_t number = 0;
        size_t start = 0;
        while (start < source.size()) {
            const size_t end = ends.EndOf(start);
            const std::string_view line = source.substr(start, end - start);
            if (utf8)
                search.Utf8Line(++number, line);
            else
                search.Line(++number, line);
            start = end + 1;
            if (end < source.size() && source[end] == '\r' && start < source.size() &&
                source[start] == '\n')
                ++start;
        }
    }
    return search.Finish(scenario);
}

}  // namespace kora
