/*
 * Answers editor requests for one open document from its text and the model and report of its last
 * analysis: diagnostics, go to definition, references, rename, symbols, folding, completion, hover
 * and quick fixes. Incoming positions are 0-based lines with UTF-16 characters; TargetAt turns
 * them into the model's 1-based line and code-point column and decides what the cursor stands on,
 * and most requests branch on that kind. Results go back through RangeOfPlace, which maps a
 * SourcePlace to a 0-based UTF-16 range. The loops over scenes and definitions start at index 1,
 * so entry 0 is never offered as a label or definition.
 */
#include "lsp/language_features.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "lsp/command_reference.h"
#include "lsp/file_uri.h"
#include "lsp/picture_preview.h"
#include "platform/edit_distance.h"
#include "platform/native_path.h"
#include "platform/shift_jis.h"
#include "translator/command_table.h"
#include "translator/text_case.h"

namespace kora::lsp {
namespace {

// LSP DiagnosticSeverity numbers; every finding that is not an error is sent as a warning.
constexpr int kSeverityError = 1;
constexpr int kSeverityWarning = 2;

// at() throws when "line" or "character" is absent, so a malformed request fails instead of
// reading a default position.
Position PositionOf(const json& position) {
    return Position{position.at("line").get<int32_t>(), position.at("character").get<int32_t>()};
}

// Positions and ranges are built member by member: an initializer list makes
// and copies temporary arrays first, and every finding has a range.
json PositionJson(Position position) {
    json result(json::value_t::object);
    result["line"] = position.Line;
    result["character"] = position.Character;
    return result;
}

// Text that is not valid UTF-8 becomes empty, so such a line yields no target, word or match.
std::u32string Characters(std::string_view utf8) {
    return Utf8ToUnicode(utf8).value_or(std::u32string());
}

bool IsBlank(char32_t c) {
    // The ideographic space counts as a blank like space and tab, so words and argument splitting
    // treat it as a separator.
    return c == U' ' || c == U'\t' || c == U'　';
}

// A word of a line: its characters and its columns (from 1, end exclusive).
struct Word {
    std::u32string Text;
    int32_t Column = 0;
    int32_t EndColumn = 0;
};

std::vector<Word> Words(std::u32string_view line) {
    // Runs of blanks separate words; columns count code points from 1. Example: "#BG  a.bmp" gives
    // "#BG" at 1..4 and "a.bmp" at 6..11.
    std::vector<Word> words;
    for (size_t i = 0; i < line.size();) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < line.size() && !IsBlank(line[end])) ++end;
        words.push_back(Word{std::u32string(line.substr(i, end - i)), static_cast<int32_t>(i + 1),
                             static_cast<int32_t>(end + 1)});
        i = end;
    }
    return words;
}

bool IsDefineWord(std::u32string_view word) {
    // The command word compared whole, '#' included; the ASCII spelling in any case.
    return EqualIgnoringCase(word, U"#DEFINE") || word == U"#定義";
}

// What the cursor stands on.
struct Target {
    // kNone also covers a command word that names no known command.
    enum class Kind { kNone, kLabel, kDefinition, kImage, kCommand };
    Kind What = Kind::kNone;
    std::u32string Name;  // a label or a definition's name
    // Set for a label reference from the model's resolved target, for a label line from the scene
    // it opens.
    int32_t Scene = 0;    // a label's scene, 0 when none bears it
    const ImageUse* Image = nullptr;
    const CommandEntry* Command = nullptr;
    // The range a rename replaces and a hover highlights.
    SourcePlace Place;  // the name at the cursor
};

bool Contains(const SourcePlace& place, int32_t line, int32_t column) {
    // Both ends inclusive, so a cursor just after the last character still hits: place 5..9
    // contains column 9.
    return place.Line == line && place.Column <= column && column <= place.EndColumn;
}

// The scene a label line opens.
int32_t SceneOpenedAt(const Scenario& model, int32_t line) {
    // Automatic scenes have no label line, so they are passed over; 0 means this line opened no
    // scene.
    for (int32_t i = 1; i < static_cast<int32_t>(model.Scenes.size()); ++i)
        if (model.Scenes[i].OpeningLine == line && !model.Scenes[i].IsAutomatic) return i;
    return 0;
}

// The definition a name means at a line: the last one made before it, else
// any of that name.
const DefineEntry* DefinitionNamed(const Scenario& model, std::u32string_view name, int32_t line) {
    const DefineEntry* found = nullptr;
    for (size_t i = 1; i < model.Definitions.size(); ++i) {
        const DefineEntry& entry = model.Definitions[i];
        if (!EqualIgnoringCase(entry.Name, name)) continue;
        if (!found || entry.Line < line) found = &entry;
    }
    return found;
}

Target TargetAt(const OpenDocument& document, const json& position_json) {
    const Position position = PositionOf(position_json);
    const Scenario& model = document.Result.Model;
    // Model places are 1-based in line and code-point column, the request 0-based and in UTF-16
    // units.
    const int32_t line = position.Line + 1;
    const int32_t column = document.Text.CodePointColumn(position.Line, position.Character) + 1;
    Target target;
    // Picture uses are tried before label references, then the line's own text, so a place in the
    // model wins over the raw-text reading.
    for (const ImageUse& image : model.Images)
        if (Contains(image.Place, line, column)) {
            target.What = Target::Kind::kImage;
            target.Image = &image;
            target.Place = image.Place;
            return target;
        }
    for (const Reference& reference : model.References)
        if (Contains(reference.Place, line, column)) {
            target.What = Target::Kind::kLabel;
            target.Name = Characters(reference.Label);
            target.Scene = reference.TargetScene;
            target.Place = reference.Place;
            return target;
        }
    const std::u32string text = Characters(document.Text.Line(position.Line));
    if (text.empty()) return target;
    if (text[0] == U':') {
        target.What = Target::Kind::kLabel;
        // The whole rest of the line is the name: ":intro" spans columns 2..7.
        target.Name = text.substr(1);
        target.Scene = SceneOpenedAt(model, line);
        target.Place = {line, 2, static_cast<int32_t>(text.size()) + 1};
        return target;
    }
    if (text[0] == U'#') {
        const std::vector<Word> words = Words(text);
        for (size_t i = 0; i < words.size(); ++i) {
            const Word& word = words[i];
            if (column < word.Column || column > word.EndColumn) continue;
            // The first word is the command: its place is set even when FindCommand fails, but the
            // kind stays kNone.
            if (i == 0) {
                target.Command = FindCommand(std::u32string_view(word.Text).substr(1));
                if (target.Command) target.What = Target::Kind::kCommand;
                target.Place = {line, word.Column, word.EndColumn};
                return target;
            }
            // The second word of a #DEFINE line is a definition even before the model has recorded
            // it; other words only when a definition of that name exists.
            const bool defines = IsDefineWord(words[0].Text) && i == 1;
            if (defines || DefinitionNamed(model, word.Text, line)) {
                target.What = Target::Kind::kDefinition;
                target.Name = word.Text;
                target.Place = {line, word.Column, word.EndColumn};
            }
            return target;
        }
        // A cursor on blanks between words, or past the last word, has no target.
        return target;
    }
    // "[NAME]" in a text line: the last "[" before the cursor opens it.
    const size_t at = static_cast<size_t>(column - 1);
    // rfind from the cursor's index includes a '[' under the cursor. "a[NAME]b" with the cursor at
    // column 4: open 1, close 6, name "NAME", place 3..7.
    const size_t open = text.rfind(U'[', at);
    if (open == std::u32string::npos) return target;
    const size_t close = text.find_first_of(U"[]", open + 1);
    // Another '[' before the ']', or a cursor past the ']', means the cursor is in no name.
    if (close == std::u32string::npos || text[close] != U']' || at > close) return target;
    target.What = Target::Kind::kDefinition;
    target.Name = text.substr(open + 1, close - open - 1);
    target.Place = {line, static_cast<int32_t>(open + 2), static_cast<int32_t>(close + 1)};
    return target;
}

json Location(const std::string& uri, const json& range) {
    return json{{"uri", uri}, {"range", range}};
}

json LineRange(const TextDocument& text, int32_t line) {
    // Column 0 makes RangeOfPlace span the whole line.
    return RangeOfPlace(text, SourcePlace{line, 0, 0});
}

// Every place where a label is named: the label lines bearing it and the
// arguments that refer to it. With exact, only the places whose text is the
// label itself (an argument given through a definition is left out).
std::vector<SourcePlace> LabelPlaces(const OpenDocument& document, const Target& label,
                                     bool exact) {
    // With a resolved scene, references match by the scene they lead to; otherwise by name with
    // case ignored.
    const Scenario& model = document.Result.Model;
    std::vector<SourcePlace> places;
    for (size_t i = 1; i < model.Scenes.size(); ++i) {
        const SceneEntry& scene = model.Scenes[i];
        if (scene.IsAutomatic || !EqualIgnoringCase(scene.Label, label.Name)) continue;
        // Label sizes are code points, so ":intro" gives columns 2..7, the name without the colon.
        places.push_back({scene.OpeningLine, 2, static_cast<int32_t>(scene.Label.size()) + 2});
    }
    for (const Reference& reference : model.References) {
        const bool same = label.Scene != 0
                              ? reference.TargetScene == label.Scene
                              : EqualIgnoringCase(Characters(reference.Label), label.Name);
        if (!same) continue;
        if (exact) {
            // The start is clamped to the line's length, so a place past the end reads as empty
            // and is skipped, not thrown on.
            const std::u32string line = Characters(document.Text.Line(reference.Place.Line - 1));
            const std::u32string written =
                line.substr(std::min<size_t>(line.size(), reference.Place.Column - 1),
                            reference.Place.EndColumn - reference.Place.Column);
            if (!EqualIgnoringCase(written, label.Name)) continue;
        }
        places.push_back(reference.Place);
    }
    return places;
}

// Every place where a definition's name is used: the #DEFINE line's name,
// the command arguments that are the name, and "[NAME]" in text lines.
std::vector<SourcePlace> DefinitionPlaces(const OpenDocument& document, std::u32string_view name) {
    std::vector<SourcePlace> places;
    // Lines starting ':' are skipped, so a label that shares the name is never renamed with the
    // definition.
    const std::u32string folded = FoldCase(name);
    const std::string utf8 = UnicodeToUtf8(name);
    for (int32_t i = 0; i < document.Text.LineCount(); ++i) {
        const std::string_view raw = document.Text.Line(i);
        if (raw.empty() || raw[0] == ':') continue;
        // Most lines cannot name it: a cheap look for its bytes first (the
        // letters of either case are compared afterwards).
        const bool ascii_name =
            std::all_of(utf8.begin(), utf8.end(), [](unsigned char c) { return c < 0x80; });
        // The byte search runs only for a name with non-ASCII bytes; an ASCII name may be written
        // in another case, so every line is examined for it.
        if (!ascii_name && raw.find(utf8) == std::string_view::npos) continue;
        const std::u32string line = Characters(raw);
        if (line.empty()) continue;
        if (line[0] == U'#') {
            const std::vector<Word> words = Words(line);
            // The command word at index 0 is never a match, only its arguments.
            for (size_t w = 1; w < words.size(); ++w)
                if (FoldCase(words[w].Text) == folded)
                    places.push_back({i + 1, words[w].Column, words[w].EndColumn});
            continue;
        }
        for (size_t open = line.find(U'['); open != std::u32string::npos;
             open = line.find(U'[', open + 1)) {
            // A '[' whose next bracket is another '[' is skipped; an unclosed '[' ends the search
            // for this line.
            const size_t close = line.find_first_of(U"[]", open + 1);
            if (close == std::u32string::npos) break;
            if (line[close] != U']') continue;
            if (FoldCase(std::u32string_view(line).substr(open + 1, close - open - 1)) == folded)
                places.push_back(
                    {i + 1, static_cast<int32_t>(open + 2), static_cast<int32_t>(close + 1)});
        }
    }
    return places;
}

std::filesystem::path SourceFolder(const OpenDocument& document) {
    return NativePath(document.Path).parent_path();
}

// The BMP files of the folder, by name.
std::vector<std::string> PictureFiles(const std::filesystem::path& folder) {
    // An unreadable folder or a failing step ends the listing silently with the names found so
    // far.
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = Utf8Path(it->path().filename());
        // The suffix is compared in any case; a name of just ".bmp" is too short to count.
        if (name.size() > 4) {
            std::string suffix = name.substr(name.size() - 4);
            std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (suffix == ".bmp") names.push_back(std::move(name));
        }
    }
    // Sorted bytewise so completion lists files in a fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string SceneTitle(const SceneEntry& scene) {
    return WrittenText(scene.Label);
}

// The last line of a scene: the line before the next scene a label opens.
int32_t SceneLastLine(const OpenDocument& document, size_t scene) {
    const Scenario& model = document.Result.Model;
    for (size_t next = scene + 1; next < model.Scenes.size(); ++next)
        if (!model.Scenes[next].IsAutomatic) return model.Scenes[next].OpeningLine - 1;
    return document.Text.LineCount();
}

// The edit distance of two names as a jump compares them, case folded.
size_t NameDistance(std::u32string_view a, std::u32string_view b) {
    // Both names are case folded first, so "Intro" and "intro" are at distance 0.
    const std::u32string folded_a = FoldCase(a), folded_b = FoldCase(b);
    return EditDistance<char32_t>(folded_a, folded_b);
}

json TextEdit(const json& range, const std::string& text) {
    return json{{"range", range}, {"newText", text}};
}

json QuickFix(const std::string& title, const json& diagnostic, const std::string& uri,
              json edits) {
    // A WorkspaceEdit for this one document, tied to the diagnostic it answers.
    return json{{"title", title},
                {"kind", "quickfix"},
                {"diagnostics", json::array({diagnostic})},
                {"edit", {{"changes", {{uri, std::move(edits)}}}}}};
}

}  // namespace

json RangeJson(Range range) {
    json result(json::value_t::object);
    result["start"] = PositionJson(range.Start);
    result["end"] = PositionJson(range.End);
    return result;
}

json RangeOfPlace(const TextDocument& text, const SourcePlace& place) {
    // The line is clamped into the document; a place without line or column covers that whole
    // line, and 1 << 30 stands for its end.
    const int32_t line = std::clamp(place.Line - 1, 0, std::max(0, text.LineCount() - 1));
    auto line_end = [&] { return text.Utf16Column(line, 1 << 30); };
    if (place.Line <= 0 || place.Column <= 0) return RangeJson({{line, 0}, {line, line_end()}});
    const int32_t start = text.Utf16Column(line, place.Column - 1);
    // An end not after the start runs to the line's end, and the end never precedes the start.
    const int32_t end =
        place.EndColumn > place.Column ? text.Utf16Column(line, place.EndColumn - 1) : line_end();
    return RangeJson({{line, start}, {line, std::max(start, end)}});
}

namespace {

// Built member by member, like the range: a story can have thousands of
// findings on every edit.
json DiagnosticJson(const Diagnostic& d, json range, const std::string& prefix) {
    std::string message;
    // The hint goes on its own line below the message; the prefix names another file.
    message.reserve(prefix.size() + d.Message.size() + 1 + d.Hint.size());
    message += prefix;
    message += d.Message;
    if (!d.Hint.empty()) {
        message += '\n';
        message += d.Hint;
    }
    json diagnostic(json::value_t::object);
    diagnostic["range"] = std::move(range);
    diagnostic["severity"] = d.Level == Severity::kError ? kSeverityError : kSeverityWarning;
    diagnostic["code"] = d.Code;
    diagnostic["source"] = "korac";
    diagnostic["message"] = std::move(message);
    return diagnostic;
}

}  // namespace

json SourceDiagnostics(const OpenDocument& document) {
    json diagnostics = json::array();
    // One diagnostic per finding, so the array is sized once.
    diagnostics.get_ref<json::array_t&>().reserve(document.Result.Report.Findings.size());
    for (const FileFinding& f : document.Result.Report.Findings) {
        if (f.File == document.Result.SourcePath) {
            diagnostics.push_back(
                DiagnosticJson(f.Finding, RangeOfPlace(document.Text, f.Finding.Place), ""));
        } else {
            const std::string name = Utf8Path(NativePath(f.File).filename());
            diagnostics.push_back(DiagnosticJson(f.Finding,
                                                 RangeOfPlace(document.Text, SourcePlace{1, 0, 0}),
                                                 name.empty() ? "" : name + ": "));
        }
    }
    return diagnostics;
}

// Keeps only the findings whose file is this document's own path, each at its own place.
json ProjectDiagnostics(const OpenDocument& document, const CheckReport& report) {
    json diagnostics = json::array();
    for (const FileFinding& f : report.Findings)
        if (f.File == document.Path)
            diagnostics.push_back(
                DiagnosticJson(f.Finding, RangeOfPlace(document.Text, f.Finding.Place), ""));
    return diagnostics;
}

json Definition(const OpenDocument& document, const json& position) {
    const Target target = TargetAt(document, position);
    const Scenario& model = document.Result.Model;
    switch (target.What) {
        case Target::Kind::kLabel: {
            const int32_t scene = target.Scene;
            // A label with no scene gives no location.
            if (scene == 0) return nullptr;
            const int32_t line = model.Scenes[scene].OpeningLine;
            return Location(document.Uri, LineRange(document.Text, line));
        }
        case Target::Kind::kDefinition: {
            // Resolved from the line where the name stands, so an earlier definition of the same
            // name is found when one exists.
            const DefineEntry* entry = DefinitionNamed(model, target.Name, target.Place.Line);
            if (!entry) return nullptr;
            return Location(document.Uri, LineRange(document.Text, entry->Line));
        }
        case Target::Kind::kImage: {
            // A picture missing on disk has no location; a found one opens at the file's start,
            // beside the source.
            if (!target.Image->IsFound) return nullptr;
            const std::string path =
                Utf8Path(SourceFolder(document) / NativePath(target.Image->FileOnDisk));
            return Location(UriFromPath(path), RangeJson({{0, 0}, {0, 0}}));
        }
        default:
            return nullptr;
    }
}

json References(const OpenDocument& document, const json& params) {
    const Target target = TargetAt(document, params.at("position"));
    std::vector<SourcePlace> places;
    if (target.What == Target::Kind::kLabel)
        places = LabelPlaces(document, target, false);
    else if (target.What == Target::Kind::kDefinition)
        places = DefinitionPlaces(document, target.Name);
    // includeDeclaration defaults to true when the client omits it.
    const bool with_declaration = params.value("/context/includeDeclaration"_json_pointer, true);
    json locations = json::array();
    for (const SourcePlace& place : places) {
        // The declaration is taken as the place at column 2 on the cursor's own line, so it is
        // left out when asked from the label line itself.
        if (!with_declaration && place.Line == target.Place.Line &&
            target.What == Target::Kind::kLabel && place.Column == 2)
            continue;
        locations.push_back(Location(document.Uri, RangeOfPlace(document.Text, place)));
    }
    return locations;
}

json PrepareRename(const OpenDocument& document, const json& position) {
    const Target target = TargetAt(document, position);
    // null for anything else, so the editor declines the rename before asking for a name.
    if (target.What != Target::Kind::kLabel && target.What != Target::Kind::kDefinition)
        return nullptr;
    return json{{"range", RangeOfPlace(document.Text, target.Place)},
                {"placeholder", UnicodeToUtf8(target.Name)}};
}

json Rename(const OpenDocument& document, const json& params) {
    const Target target = TargetAt(document, params.at("position"));
    const std::string new_name = params.at("newName").get<std::string>();
    const std::u32string name = Characters(new_name);
    // Blanks would split a command argument and brackets would break "[NAME]", so such a name is
    // refused with a message for the user.
    if (name.empty() || std::any_of(name.begin(), name.end(), IsBlank) ||
        name.find_first_of(U"[]") != std::u32string::npos)
        throw RenameRefused{"名前「" + new_name +
                            "」は使えません: 空白や [ ] を含まない名前にしてください"};
    const Scenario& model = document.Result.Model;
    std::vector<SourcePlace> places;
    if (target.What == Target::Kind::kLabel) {
        // Another label already bearing the name is refused; a change only of case is let through.
        for (size_t i = 1; i < model.Scenes.size(); ++i)
            if (!model.Scenes[i].IsAutomatic && EqualIgnoringCase(model.Scenes[i].Label, name) &&
                !EqualIgnoringCase(name, target.Name))
                throw RenameRefused{"ラベル「" + new_name + "」はすでにあります（" +
                                    std::to_string(model.Scenes[i].OpeningLine) + "行目）"};
        // Only places written as the label itself; an argument reaching it through a definition
        // keeps its text.
        places = LabelPlaces(document, target, true);
    } else if (target.What == Target::Kind::kDefinition) {
        // 1 << 30 lies past every line, so this finds any definition of the new name.
        if (const DefineEntry* taken = DefinitionNamed(model, name, 1 << 30);
            taken && !EqualIgnoringCase(name, target.Name))
            throw RenameRefused{"定義「" + new_name + "」はすでにあります（" +
                                std::to_string(taken->Line) + "行目）"};
        places = DefinitionPlaces(document, target.Name);
    } else {
        throw RenameRefused{"ここにはラベルも定義の名前もありません"};
    }
    json edits = json::array();
    for (const SourcePlace& place : places)
        edits.push_back(TextEdit(RangeOfPlace(document.Text, place), new_name));
    return json{{"changes", {{document.Uri, edits}}}};
}

json DocumentSymbols(const OpenDocument& document) {
    const Scenario& model = document.Result.Model;
    json symbols = json::array();
    for (size_t i = 1; i < model.Scenes.size(); ++i) {
        const SceneEntry& scene = model.Scenes[i];
        if (scene.IsAutomatic) continue;
        // max keeps the range from ending before its start; min keeps it inside the document.
        const int32_t last = std::max(scene.OpeningLine, SceneLastLine(document, i));
        const int32_t last_index = std::min(last, document.Text.LineCount()) - 1;
        json range = RangeJson({{scene.OpeningLine - 1, 0},
                                {last_index, document.Text.Utf16Column(last_index, 1 << 30)}});
        std::string name = SceneTitle(scene);
        if (name.empty()) name = "（空のラベル）";
        symbols.push_back(json{{"name", name},
                               {"detail", scene.FirstText},
                               {"kind", 3},  // Namespace
                               {"range", range},
                               {"selectionRange", LineRange(document.Text, scene.OpeningLine)}});
    }
    return symbols;
}

json FoldingRanges(const OpenDocument& document) {
    const Scenario& model = document.Result.Model;
    json ranges = json::array();
    for (size_t i = 1; i < model.Scenes.size(); ++i) {
        const SceneEntry& scene = model.Scenes[i];
        if (scene.IsAutomatic) continue;
        int32_t last = std::min(SceneLastLine(document, i), document.Text.LineCount());
        while (last > scene.OpeningLine && document.Text.Line(last - 1).empty()) --last;
        // A scene of one line gives no fold.
        if (last > scene.OpeningLine)
            ranges.push_back(json{
                {"startLine", scene.OpeningLine - 1}, {"endLine", last - 1}, {"kind", "region"}});
    }
    return ranges;
}

std::vector<SceneSymbol> SceneSymbols(const std::string& uri, const TextDocument& text,
                                      const Scenario& model) {
    std::vector<SceneSymbol> scenes;
    for (size_t i = 1; i < model.Scenes.size(); ++i) {
        const SceneEntry& scene = model.Scenes[i];
        if (scene.IsAutomatic) continue;
        scenes.push_back(
            SceneSymbol{FoldCase(scene.Label),
                        json{{"name", SceneTitle(scene)},
                             {"kind", 3},
                             {"containerName", scene.FirstText},
                             {"location", Location(uri, LineRange(text, scene.OpeningLine))}}});
    }
    return scenes;
}

void AppendMatchingScenes(const std::vector<SceneSymbol>& scenes, const std::string& query,
                          json& symbols) {
    // An empty query matches every scene; otherwise the folded query must occur inside the folded
    // label.
    const std::u32string wanted = FoldCase(Characters(query));
    for (const SceneSymbol& scene : scenes)
        if (wanted.empty() || scene.FoldedLabel.find(wanted) != std::u32string::npos)
            symbols.push_back(scene.Symbol);
}

json Completion(const OpenDocument& document, const json& position_json) {
    const Position position = PositionOf(position_json);
    const Scenario& model = document.Result.Model;
    const std::u32string line = Characters(document.Text.Line(position.Line));
    // A cursor past the line's end is clamped to it.
    const size_t column = std::min<size_t>(
        line.size(), document.Text.CodePointColumn(position.Line, position.Character));
    const std::u32string before = line.substr(0, column);
    json items = json::array();
    // Replaces from code-point column from up to the cursor, converted to UTF-16 for the editor.
    const auto replace_from = [&](size_t from) {
        return RangeJson({{position.Line, document.Text.Utf16Column(position.Line, from)},
                          {position.Line, position.Character}});
    };
    if (!before.empty() && before[0] == U'#') {
        const std::vector<Word> words = Words(before);
        // No blank yet means the command name is still being written.
        const bool in_name = before.find_first_of(U" \t　") == std::u32string::npos;
        if (in_name) {
            // Each name of each command becomes an item, replacing from the line's start with the
            // '#' included; insertTextFormat 2 marks the argument snippet.
            for (const CommandEntry& entry : CommandTable()) {
                const CommandHelp& help = HelpFor(entry.Id);
                const std::string snippet = ArgumentSnippet(entry);
                for (const std::string& name : entry.Names)
                    items.push_back(
                        json{{"label", "#" + name},
                             {"kind", 14},  // Keyword
                             {"detail", help.Usage},
                             {"documentation", help.Description},
                             {"filterText", "#" + name},
                             {"insertTextFormat", 2},
                             {"textEdit",
                              TextEdit(replace_from(0),
                                       "#" + name + (snippet.empty() ? "" : " " + snippet))}});
            }
            return items;
        }
        const CommandEntry* entry = FindCommand(std::u32string_view(words.at(0).Text).substr(1));
        // The argument being written: the words after the command, the last
        // one unfinished unless a blank follows it.
        size_t argument = words.size() - 1;
        // "#JUMP " gives argument 0 with nothing to replace; "#JUMP in" gives argument 0 too,
        // replacing from where "in" starts.
        const bool typing_word = !IsBlank(before.back());
        if (typing_word) --argument;
        const size_t word_start = typing_word ? words.back().Column - 1 : before.size();
        // An unknown command or an argument past its list gets no items.
        if (entry && argument < entry->Arguments.size()) {
            const ArgumentKind kind = entry->Arguments[argument];
            if (kind == ArgumentKind::kLabel) {
                for (size_t i = 1; i < model.Scenes.size(); ++i) {
                    const SceneEntry& scene = model.Scenes[i];
                    if (scene.IsAutomatic) continue;
                    items.push_back(
                        json{{"label", SceneTitle(scene)},
                             {"kind", 18},  // Reference
                             {"detail", scene.FirstText},
                             {"textEdit", TextEdit(replace_from(word_start), SceneTitle(scene))}});
                }
            } else if (kind == ArgumentKind::kPicture || kind == ArgumentKind::kLayer) {
                // The BMP files of the source's folder, offered for picture and layer arguments.
                for (const std::string& file : PictureFiles(SourceFolder(document)))
                    items.push_back(json{{"label", file},
                                         {"kind", 17},  // File
                                         {"textEdit", TextEdit(replace_from(word_start), file)}});
            }
        }
        return items;
    }
    const size_t open = before.rfind(U'[');
    // The last '[' before the cursor must not be closed before the cursor.
    if (open != std::u32string::npos && before.find(U']', open) == std::u32string::npos) {
        // A ']' already after the cursor is not written again.
        const bool closed = column < line.size() && line[column] == U']';
        for (size_t i = 1; i < model.Definitions.size(); ++i) {
            const DefineEntry& entry = model.Definitions[i];
            // Only definitions made on or before the cursor's line are offered.
            if (entry.Line > position.Line + 1) continue;
            const std::string name = WrittenText(entry.Name);
            items.push_back(
                json{{"label", name},
                     {"kind", 21},  // Constant
                     {"detail", WrittenText(entry.Value)},
                     {"textEdit", TextEdit(replace_from(open + 1), name + (closed ? "" : "]"))}});
        }
    }
    return items;
}

json Hover(const OpenDocument& document, const json& position, bool pictures) {
    const Target target = TargetAt(document, position);
    const Scenario& model = document.Result.Model;
    std::string markdown;
    switch (target.What) {
        case Target::Kind::kCommand: {
            const CommandHelp& help = HelpFor(target.Command->Id);
            std::string names;
            for (const std::string& name : target.Command->Names)
                names += (names.empty() ? "`#" : " / `#") + name + "`";
            markdown = names + "\n\n```\n" + help.Usage + "\n```\n\n" + help.Description;
            break;
        }
        case Target::Kind::kLabel: {
            if (target.Scene == 0) {
                markdown = "ラベル「" + UnicodeToUtf8(target.Name) + "」のシーンはありません";
                break;
            }
            const SceneEntry& scene = model.Scenes[target.Scene];
            markdown =
                "**:" + SceneTitle(scene) + "** — " + std::to_string(scene.OpeningLine) + "行目";
            if (!scene.FirstText.empty()) markdown += "\n\n> " + scene.FirstText;
            // Scenes leading here, each with its line, duplicates dropped; scene 0 gets a
            // placeholder in place of a title.
            std::vector<std::string> from;
            for (const Reference& reference : model.References) {
                if (reference.TargetScene != target.Scene) continue;
                const SceneEntry& source = model.Scenes[reference.FromScene];
                std::string name =
                    reference.FromScene == 0 ? "（最初のラベルの前）" : ":" + SceneTitle(source);
                name += "（" + std::to_string(reference.Place.Line) + "行目）";
                if (std::find(from.begin(), from.end(), name) == from.end()) from.push_back(name);
            }
            markdown += "\n\nここへ来るシーン: ";
            if (from.empty()) markdown += "なし";
            for (size_t i = 0; i < from.size(); ++i) markdown += (i ? "、" : "") + from[i];
            break;
        }
        case Target::Kind::kDefinition: {
            const DefineEntry* entry = DefinitionNamed(model, target.Name, target.Place.Line);
            if (!entry) {
                markdown = "定義「" + UnicodeToUtf8(target.Name) + "」はありません";
                break;
            }
            markdown = "**" + WrittenText(entry->Name) + "** = `" + WrittenText(entry->Value) +
                       "` — " + std::to_string(entry->Line) + "行目";
            break;
        }
        case Target::Kind::kImage: {
            if (!target.Image->IsFound) {
                markdown = "画像「" + target.Image->File + "」はフォルダにありません";
                break;
            }
            const std::filesystem::path path =
                SourceFolder(document) / NativePath(target.Image->FileOnDisk);
            markdown = "**" + target.Image->FileOnDisk + "**";
            if (const auto preview = PreviewPicture(path)) {
                markdown += " — " + std::to_string(preview->Width) + "×" +
                            std::to_string(preview->Height) + "、" +
                            std::to_string(preview->Depth) + "ビット";
                // The picture itself, carried in the hover: the editor needs
                // no access to the file.
                if (pictures && !preview->Png.empty())
                    markdown += "\n\n![" + target.Image->FileOnDisk + "](data:image/png;base64," +
                                Base64(preview->Png) + ")";
            }
            break;
        }
        case Target::Kind::kNone:
            // Also reached for an unknown command, which stays kNone.
            return nullptr;
    }
    return json{{"contents", {{"kind", "markdown"}, {"value", markdown}}},
                {"range", RangeOfPlace(document.Text, target.Place)}};
}

json CodeActions(const OpenDocument& document, const json& params) {
    json actions = json::array();
    const Scenario& model = document.Result.Model;
    // Each diagnostic the editor sends back is answered by its code.
    for (const json& diagnostic : params.at("context").at("diagnostics")) {
        const std::string code = diagnostic.value("code", std::string());
        const json& range = diagnostic.at("range");
        const Position start = PositionOf(range.at("start"));
        const std::u32string line = Characters(document.Text.Line(start.Line));
        if (code == "W-full-width-sign" && !line.empty()) {
            // The first character becomes '#' when it is the full-width '＃', otherwise ':'.
            const std::string sign = line[0] == U'＃' ? "#" : ":";
            actions.push_back(QuickFix(
                "半角の " + sign + " にする", diagnostic, document.Uri,
                json::array({TextEdit(RangeJson({{start.Line, 0}, {start.Line, 1}}), sign)})));
        } else if (code == "E-command-unknown") {
            for (const FileFinding& f : document.Result.Report.Findings) {
                const Diagnostic& d = f.Finding;
                // The hint comes from this document's own finding on the same line.
                if (d.Code != code || d.Place.Line != start.Line + 1) continue;
                const size_t hash = d.Hint.find('#'), mark = d.Hint.rfind('?');
                if (hash == std::string::npos || mark == std::string::npos || mark < hash) break;
                // The text from the first '#' to before the last '?' is offered as the
                // replacement: a hint containing "#BGM?" offers "#BGM".
                const std::string name = d.Hint.substr(hash, mark - hash);
                actions.push_back(QuickFix(name + " にする", diagnostic, document.Uri,
                                           json::array({TextEdit(range, name)})));
                break;
            }
        } else if (code == "E-label-missing") {
            const Position end = PositionOf(range.at("end"));
            // The label's written text is cut from the document by the diagnostic's range.
            const std::string written(document.Text.Text().substr(
                document.Text.Offset(start),
                document.Text.Offset(end) - document.Text.Offset(start)));
            const std::u32string wanted = Characters(written);
            if (wanted.empty()) continue;
            // The nearest existing label, when it is a slip away.
            const SceneEntry* nearest = nullptr;
            // A label qualifies within max(1, n / 3) edits of n characters: "intro" allows 1, a
            // 9-character name 3. The first closest label in scene order wins.
            size_t best = std::max<size_t>(1, wanted.size() / 3) + 1;
            for (size_t i = 1; i < model.Scenes.size(); ++i) {
                if (model.Scenes[i].IsAutomatic) continue;
                const size_t distance = NameDistance(wanted, model.Scenes[i].Label);
                if (distance < best) {
                    best = distance;
                    nearest = &model.Scenes[i];
                }
            }
            if (nearest)
                actions.push_back(QuickFix("ラベル「" + SceneTitle(*nearest) + "」にする",
                                           diagnostic, document.Uri,
                                           json::array({TextEdit(range, SceneTitle(*nearest))})));
            const Position text_end = document.Text.End();
            // A line break ends a last line with text first, so one blank line always comes before
            // the new label.
            const bool ends_with_line = document.Text.Line(text_end.Line).empty();
            actions.push_back(QuickFix(
                "ラベル「" + written + "」を末尾に作る", diagnostic, document.Uri,
                json::array({TextEdit(
                    RangeJson({text_end, text_end}),
                    std::string(ends_with_line ? "" : "\n") + "\n:" + written + "\n#END\n")})));
        }
    }
    return actions;
}

}  // namespace kora::lsp
