/*
 * Checks a scenario while ScenarioReader reads it, and records each finding in Model.Diagnostics.
 * Label, definition, text and command lines each have their own Analyse method, which is given the
 * line as escaped Shift-JIS. Findings include blanks around labels, repeated labels and
 * definitions, unknown names, bad numbers and colours, picture-file problems and argument counts.
 * Command lines also record references, whose labels are packed into one string. ResolveReferences
 * has to run after the last line: it looks each label up in a scene index, reports missing labels
 * and unreachable scenes, and then frees the packed labels. Columns in findings count characters,
 * as ColumnOf and ColumnCounter measure them.
 */
#include <algorithm>

#include "platform/shift_jis.h"
#include "translator/argument_split.h"
#include "translator/command_table.h"
#include "translator/escaping.h"
#include "translator/scenario_reader.h"
#include "translator/script_writer.h"
#include "translator/text_case.h"

namespace kora {
namespace {

// The column of the character at index in an escaped Shift-JIS line (a byte
// that starts a character), counting each character once as the author wrote
// it (an escape pair is one character).
int32_t ColumnOf(std::string_view line, size_t index) {
    // For the bytes a, \, \, b and an index of 3, the walk passes a (column 2), then the backslash
    // with its doubled partner skipped (column 3), and returns 3 for b.
    int32_t column = 1;
    size_t i = 0;
    // An index past the end stops at the end, which gives the column just after the last
    // character; AnalyseLabel uses this as an end column.
    while (i < index && i < line.size()) {
        i += CharacterBytes(line, i);
        if (line[i - 1] == '\\' && i < line.size() && line[i] == '\\') ++i;
        ++column;
    }
    return column;
}

// The columns of characters of one line asked for in increasing order, the
// line walked once: ColumnOf for each index.
class ColumnCounter {
  public:
    explicit ColumnCounter(std::string_view line) : line_(line) {}
    int32_t At(size_t index) {
        // An index below the last one asked for restarts the walk from the line's start, so any
        // order still gives correct columns, but only increasing order walks the line once.
        if (index < at_) {
            at_ = 0;
            column_ = 1;
        }
        while (at_ < index && at_ < line_.size()) {
            at_ += CharacterBytes(line_, at_);
            if (line_[at_ - 1] == '\\' && at_ < line_.size() && line_[at_] == '\\') ++at_;
            ++column_;
        }
        return column_;
    }

  private:
    std::string_view line_;
    size_t at_ = 0;
    int32_t column_ = 1;
};

// Whether the escaped Shift-JIS text starts or ends with a blank: a space, a
// tab or the full-width space.
bool StartsWithBlank(std::string_view text) {
    static constexpr std::string_view kFullWidthSpace = "\x81\x40";
    return !text.empty() && (text[0] == ' ' || text[0] == '\t' ||
                             text.substr(0, kFullWidthSpace.size()) == kFullWidthSpace);
}

bool EndsWithBlank(std::string_view text) {
    if (text.empty()) return false;
    if (text.back() == ' ' || text.back() == '\t') return true;
    const size_t last = text.size() - 2;
    // For a one-byte text, last wraps around, but the size test runs before it is used.
    // StartsCharacter rules out a final pair whose first byte is really the second byte of an
    // earlier character.
    return text.size() >= 2 && text.substr(last) == "\x81\x40" && StartsCharacter(text, last);
}

// Blanks, digits, "-", "[" and hexadecimal letters are ASCII and never the
// first byte of a double-byte character, so the texts below are read on their
// bytes.
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    // Only spaces are trimmed, not tabs. An all-space text gives an empty view.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsDecimalNumber(std::string_view text) {
    // One leading minus is allowed: "-12" is a number, but "-" and "+3" are not.
    if (!text.empty() && text[0] == '-') text.remove_prefix(1);
    if (text.empty()) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// More than eight bytes are more than eight characters or not all digits.
bool IsColour(std::string_view text) {
    // Text starting with "[" is accepted with no further check. Otherwise the text must be one to
    // eight hexadecimal digits, so "FF00FF" passes and "GG" does not.
    if (!text.empty() && text[0] == '[') return true;
    if (text.empty() || text.size() > 8) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    });
}

ReferenceKind ReferenceKindOf(Command command) {
    switch (command) {
        case Command::kGosub:
            return ReferenceKind::kGosub;
        case Command::kChoice:
            return ReferenceKind::kChoice;
        case Command::kChoice2:
            return ReferenceKind::kChoice2;
        case Command::kFlagJump:
            return ReferenceKind::kFlagJump;
        case Command::kJumpInRect:
            return ReferenceKind::kJumpInRect;
        default:
            // Any other command that takes a label counts as a jump.
            return ReferenceKind::kJump;
    }
}

SceneEnd SceneEndOf(Command command) {
    switch (command) {
        case Command::kEnd:
            return SceneEnd::kEnd;
        case Command::kJump:
            return SceneEnd::kJump;
        case Command::kReturn:
            return SceneEnd::kReturn;
        case Command::kChoice:
            return SceneEnd::kChoice;
        case Command::kChoice2:
            return SceneEnd::kChoice2;
        default:
            // Any other command leaves the scene falling through to the next one.
            return SceneEnd::kFallsThrough;
    }
}

// Full-width ASCII (！ to ～) as ASCII.
std::u32string NarrowAscii(std::u32string_view text) {
    // For example, U+FF21 becomes 0x41: each character in the range moves down by 0xFF01 - 0x21.
    std::u32string narrow(text);
    for (char32_t& c : narrow)
        if (c >= 0xFF01 && c <= 0xFF5E) c = c - 0xFF01 + 0x21;
    return narrow;
}

}  // namespace

std::vector<std::pair<int32_t, std::string>> CharactersOutsideJisX0208(std::string_view sjis) {
    std::vector<std::pair<int32_t, std::string>> found;
    int32_t column = 1;
    // The column advances once per character. A lead byte below 0x80 or from A1 to DF is one byte;
    // any other lead byte takes two, even if the second one is missing at the end of the text.
    for (size_t i = 0; i < sjis.size(); ++column) {
        const auto lead = static_cast<unsigned char>(sjis[i]);
        const bool single = lead < 0x80 || (lead >= 0xA1 && lead <= 0xDF);
        // A two-byte character that cannot be converted is reported as "?".
        if (!single && i + 1 < sjis.size() &&
            IsOutsideJisX0208(lead, static_cast<unsigned char>(sjis[i + 1])))
            found.emplace_back(column, ShiftJisToUtf8(sjis.substr(i, 2)).value_or("?"));
        i += single ? 1 : 2;
    }
    return found;
}

std::string WrittenText(std::u32string_view escaped) {
    return UnicodeToUtf8(UnescapeBackslashBytes(escaped));
}

bool Scenario::HasErrors() const {
    return std::any_of(Diagnostics.begin(), Diagnostics.end(),
                       [](const Diagnostic& d) { return d.Level == Severity::kError; });
}

int32_t FindScene(const Scenario& scenario, std::u32string_view label) {
    // Scenes are numbered from 1, and 0 means no scene was found. The search runs from the last
    // scene down, so the latest scene with the label wins; this matches AnalyseLabel, which moves
    // a repeated label to its newest scene.
    for (int32_t i = scenario.SceneCount; i >= 1; --i)
        if (EqualIgnoringCase(scenario.Scenes[i].Label, label)) return i;
    return 0;
}

std::vector<int32_t> UnreachableScenes(const Scenario& scenario) {
    std::vector<bool> reached(scenario.Scenes.size(), false);
    // reached is indexed by scene number, so it has as many entries as Scenes.
    for (const Reference& reference : scenario.References)
        if (reference.TargetScene > 0) reached[reference.TargetScene] = true;
    std::vector<int32_t> unreachable;
    // Scene 1 is never reported. Scene i can also be entered from scene i-1 when that scene falls
    // through, so it is reported only if no reference targets it and the scene before it ends some
    // other way.
    for (int32_t i = 2; i <= scenario.SceneCount; ++i)
        if (!reached[i] && scenario.Scenes[i - 1].End != SceneEnd::kFallsThrough)
            unreachable.push_back(i);
    return unreachable;
}

void ScenarioReader::AddFinding(FindingId id, SourcePlace place,
                                std::initializer_list<std::string_view> arguments) {
    Model.Diagnostics.push_back(MakeFinding(id, place, arguments));
}

bool ScenarioReader::IsDefined(std::string_view name) const {
    return FindDefinition(name) != define_index_.end();
}

// The text as the author wrote it, in UTF-8.
std::string ScenarioReader::WrittenBytes(std::string_view escaped) const {
    // ASCII without a backslash is written as it stands.
    if (std::all_of(escaped.begin(), escaped.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '\\'; }))
        return std::string(escaped);
    // Otherwise, escapes are undone and the text is decoded from Shift-JIS.
    return WrittenText(Characters(escaped));
}

void ScenarioReader::AnalyseLabel(std::string_view line, int32_t line_number) {
    const std::string_view label = line.substr(1);
    // The finding spans from column 2, just after the label sign, to the column after the label's
    // last character.
    const SourcePlace place{line_number, 2, ColumnOf(line, line.size())};
    if (StartsWithBlank(label) || EndsWithBlank(label))
        AddFinding(FindingId::kLabelBlank, place, {WrittenBytes(label)});
    // Labels are keyed by their folded form, so labels differing only in case collide. On a
    // repeat, the earlier scene is marked, the finding cites its opening line, and the key is
    // moved to the newer scene.
    const auto [first, inserted] = first_label_scene_.emplace(codes_.Fold(label), SceneCount);
    if (!inserted) {
        SceneEntry& earlier = SceneTable[first->second];
        earlier.IsLabelDefinedTwice = true;
        AddFinding(FindingId::kLabelTwice, place,
                   {WrittenBytes(label), std::to_string(earlier.OpeningLine)});
        first->second = SceneCount;
    }
}

void ScenarioReader::AnalyseDefinition(std::string_view line, int32_t line_number, int32_t code) {
    const std::string_view tail = line.substr(1);
    ArgumentSpan span;
    const std::string raw = RawArgument(tail, 1, &span);
    const SourcePlace place{line_number, ColumnOf(line, 1 + span.Begin),
                            ColumnOf(line, 1 + span.End)};
    // A refused definition is either over the limit (NextDefine past kMaxDefinitions) or a repeat;
    // only one of the two findings is given.
    if (code == kDefinitionRefused) {
        if (NextDefine > kMaxDefinitions)
            AddFinding(FindingId::kDefinitionLimit, place, {std::to_string(kMaxDefinitions)});
        else
            AddFinding(FindingId::kDefinitionTwice, place, {WrittenBytes(raw)});
        return;
    }
    // A name that is itself defined is read as its value: the line defines
    // the value's name and leaves the earlier definition as it was.
    const std::u32string& name = DefineTable[NextDefine - 1].Name;
    const std::u32string written = Characters(raw);
    if (!EqualIgnoringCase(name, written)) {
        AddFinding(FindingId::kDefinitionRedefinesValue, place,
                   {WrittenText(written), WrittenText(name)});
    }
}

// The line is escaped Shift-JIS; it is read as characters only where a
// finding needs them.
void ScenarioReader::AnalyseText(std::string_view text, std::string_view raw_line,
                                 int32_t line_number) {
    SceneEntry& scene = SceneTable[SceneCount];
    // Only a scene's first text line is recorded; later text lines leave it as it is.
    if (scene.FirstTextLine == 0) {
        scene.FirstTextLine = line_number;
        scene.FirstText = WrittenText(Characters(text));
    }
    // Both signs are converted once and then reused for every text line.
    static const std::string full_width_hash = Utf8ToShiftJis("＃").value_or("#");
    static const std::string full_width_colon = Utf8ToShiftJis("：").value_or(":");
    // Only the first two bytes are compared, which is a full-width sign at the start of the line.
    if (text.substr(0, 2) == full_width_hash || text.substr(0, 2) == full_width_colon) {
        const std::u32string characters = Characters(text);
        const std::u32string_view line = characters;
        // The word runs from after the sign to the first space, or to the end if there is none.
        // Narrowing lets a full-width command name be looked up as ASCII.
        std::u32string word = NarrowAscii(line.substr(1, line.find(U' ') - 1));
        const std::string sign = UnicodeToUtf8(line.substr(0, 1));
        const SourcePlace place{line_number, 1, 2};
        if (line[0] == U'：')
            AddFinding(FindingId::kFullWidthColon, place, {sign, WrittenText(line.substr(1))});
        else if (FindCommand(word))
            AddFinding(FindingId::kFullWidthHashCommand, place, {sign, UnicodeToUtf8(word)});
        else
            AddFinding(FindingId::kFullWidthHash, place, {sign});
    }
    // Only the last "[" before each "]" can open a name without a "[" in it.
    // The brackets are found by searching for their bytes, as the
    // substitution finds them: most lines hold none.
    constexpr size_t npos = std::string_view::npos;
    // In "[a[b]c]", the first "[" is at 0 and "]" is at 4. A later "[" at 2 comes before that "]",
    // so the open moves to 2 and the name read is "b".
    size_t open = FindAsciiCharacter(text, '[', 0);
    size_t close = open == npos ? npos : FindAsciiCharacter(text, ']', open + 1);
    while (open != npos && close != npos) {
        const size_t next_open = FindAsciiCharacter(text, '[', open + 1);
        // npos is the largest value, so a missing next "[" never counts as coming before the "]".
        if (next_open < close) {
            open = next_open;
            continue;
        }
        const std::string_view name = text.substr(open + 1, close - open - 1);
        // The finding spans from the "[" column to the column just after the "]".
        if (!IsDefined(name)) {
            AddFinding(FindingId::kNameUnknown,
                       {line_number, ColumnOf(text, open), ColumnOf(text, close + 1)},
                       {WrittenText(Characters(name))});
        }
        // No "[" stands between this name's "]" and the next "[".
        open = next_open;
        // A "]" is searched for only after a new "["; when none is left, the loop ends.
        if (open != npos) close = FindAsciiCharacter(text, ']', open + 1);
    }
    // The characters outside JIS X 0208 were noticed as the line was read.
    if (utf8_source_ || !line_outside_jis_x0208_) return;
    for (const auto& [column, character] : CharactersOutsideJisX0208(raw_line))
        AddFinding(FindingId::kNotJis, {line_number, column, column + 1}, {character});
}

void ScenarioReader::AnalyseCommand(std::string_view line, const CommandLine& command,
                                    int32_t line_number, int32_t code, size_t images_before) {
    const size_t tail_offset = command.TailOffset;
    ColumnCounter columns(line);
    // The word's place covers "#" and the word, ending at the column after its last character.
    const SourcePlace word_place{line_number, 1, columns.At(command.Word.size() + 1)};

    const CommandEntry* entry = command.Entry;
    // For an unknown command, only the nearest known name is reported, and no argument is checked.
    if (entry == nullptr) {
        const std::string nearest = NearestCommandName(Characters(command.Word));
        AddFinding(FindingId::kCommandUnknown, word_place,
                   {"#" + WrittenBytes(command.Word), nearest});
        return;
    }
    SceneEntry& scene = SceneTable[SceneCount];
    // Only the scene's first ending command sets End; later ones leave it unchanged.
    if (scene.End == SceneEnd::kFallsThrough) scene.End = SceneEndOf(entry->Id);

    // The arguments as the line split them; an argument's value is its text
    // with the definitions substituted, as ArgumentBytes makes it.
    const int argument_count = static_cast<int>(entry->Arguments.size());
    auto raw = [&command](int n) { return command.Argument(n); };
    // An argument the line does not have gets an empty span at the tail's end, so its place is at
    // the end of the line.
    const ArgumentSpan past_the_last{command.Tail.size(), command.Tail.size()};
    auto value_of = [&](int n) { return SubstituteDefinitions(std::string(raw(n))); };
    std::string written;  // the command as written, made once a finding needs it
    // The written form is built only the first time a finding needs it. The empty test works
    // because the built text always starts with "#".
    auto command_written = [&]() -> const std::string& {
        if (written.empty()) written = "#" + WrittenBytes(command.Word);
        return written;
    };

    std::vector<SourcePlace> places(argument_count);
    for (int n = 0; n < argument_count; ++n) {
        const ArgumentSpan span = static_cast<size_t>(n) < command.Arguments.size()
                                      ? command.Arguments[n].Span
                                      : past_the_last;
        // Argument spans follow one another along the line, so the column requests rise and
        // ColumnCounter walks the line once.
        places[n] = {line_number, columns.At(tail_offset + span.Begin),
                     columns.At(tail_offset + span.End)};
        const bool present = span.End > span.Begin;
        const ArgumentKind kind = entry->Arguments[n];
        // Places are set for every argument, but only label, number and colour arguments are
        // checked.
        if (kind != ArgumentKind::kLabel && kind != ArgumentKind::kNumber &&
            kind != ArgumentKind::kColour)
            continue;
        const std::string argument = value_of(n);
        const std::string_view value = Trimmed(argument);
        switch (kind) {
            case ArgumentKind::kLabel: {
                // When the argument count is wrong, a missing label adds no reference.
                if (!present && code == kWrongArgumentCount) break;
                Reference reference;
                reference.Kind = ReferenceKindOf(entry->Id);
                // The tap area's label is read without its blanks, the others as written.
                const std::string label(
                    entry->Id == Command::kJumpInRect ? value : std::string_view(argument));
                reference.Label = WrittenBytes(label);
                reference.Place = places[n];
                reference.FromScene = SceneCount;
                // For example, a #CHOICE label at index 3 takes its text from index 1.
                const int first_label = entry->Id == Command::kChoice ? 4 : 3;
                if (entry->Id == Command::kChoice || entry->Id == Command::kChoice2)
                    reference.Text = WrittenBytes(value_of(n - first_label + 1));
                // The text of a #FLAGJUMP is its first two raw arguments joined by one space.
                if (entry->Id == Command::kFlagJump)
                    reference.Text = WrittenBytes(std::string(raw(0)) + " " + std::string(raw(1)));
                if (entry->Id == Command::kJumpInRect) {
                    // An empty side adds no blank before the next.
                    for (int k = 0; k < 4; ++k) {
                        if (!reference.Text.empty()) reference.Text += ' ';
                        reference.Text += WrittenBytes(Trimmed(raw(k)));
                    }
                }
                Model.References.push_back(std::move(reference));
                // Labels are packed into one string with an end offset for each reference.
                // ResolveReferences reads them back by index, so References and
                // reference_label_ends_ must grow together.
                reference_labels_ += label;
                reference_label_ends_.push_back(static_cast<uint32_t>(reference_labels_.size()));
                break;
            }
            case ArgumentKind::kNumber:
                if (present && !IsDecimalNumber(value))
                    AddFinding(FindingId::kNotANumber, places[n],
                               {WrittenBytes(value), command_written(), std::to_string(n + 1)});
                break;
            case ArgumentKind::kColour:
                if (present && !IsColour(value))
                    AddFinding(FindingId::kNotAColour, places[n],
                               {WrittenBytes(value), command_written(), std::to_string(n + 1)});
                break;
            default:
                break;
        }
    }
    // Only the images added while this command was read, from images_before on, are placed and
    // checked here.
    for (size_t k = images_before; k < Model.Images.size(); ++k) {
        ImageUse& image = Model.Images[k];
        // An image is placed at the first argument, or at the command word when there is no
        // argument.
        image.Place = places.empty() ? word_place : places[0];
        if (image.IsLayer) {
            // A layer's position is taken from arguments 1 and 2, trimmed of spaces.
            image.X = WrittenBytes(Trimmed(value_of(1)));
            image.Y = WrittenBytes(Trimmed(value_of(2)));
        }
        if (image.File.empty()) continue;
        // There are three outcomes: the file was not found but a name on disk was recorded, the
        // file was not found at all, or the file was found under a name spelled differently.
        if (!image.IsFound && !image.FileOnDisk.empty())
            AddFinding(FindingId::kPictureCaseTwice, image.Place, {image.File, image.FileOnDisk});
        else if (!image.IsFound)
            AddFinding(FindingId::kPictureMissing, image.Place, {image.File, command_written()});
        else if (image.FileOnDisk != image.File)
            AddFinding(FindingId::kPictureCase, image.Place, {image.File, image.FileOnDisk});
    }
    if (code == kImageTableFull)
        AddFinding(FindingId::kPictureLimit, places.empty() ? word_place : places[0]);
    if (code == kWrongArgumentCount) {
        // The count reads "N" when the required and total counts agree, and otherwise reads like
        // "2 から 4".
        const std::string count =
            entry->Required == argument_count
                ? std::to_string(argument_count)
                : std::to_string(entry->Required) + " から " + std::to_string(argument_count);
        AddFinding(FindingId::kArgumentCount, word_place, {command_written(), count});
    }
}

void ScenarioReader::ResolveReferences() {
    // The index is built once, after every scene is known, so later labels resolve too.
    const SceneIndex index = MakeSceneIndex(Model);
    for (size_t i = 0; i < Model.References.size(); ++i) {
        Reference& reference = Model.References[i];
        // Label i runs from the end of label i-1 (or from 0 for the first) to its own end offset.
        const uint32_t begin = i == 0 ? 0 : reference_label_ends_[i - 1];
        const std::string_view label =
            std::string_view(reference_labels_).substr(begin, reference_label_ends_[i] - begin);
        // The label is folded the same way as in AnalyseLabel, so it matches the scene's label in
        // any case.
        const auto found = index.find(codes_.Fold(label));
        if (found != index.end()) {
            reference.TargetScene = found->second;
            continue;
        }
        // This table is indexed by the reference kind's integer value, so its order has to follow
        // ReferenceKind.
        static const char* const kCommandOf[] = {"#JUMP",    "#GOSUB",    "#CHOICE",
                                                 "#CHOICE2", "#FLAGJUMP", "#JUMPINRECT"};
        AddFinding(FindingId::kLabelMissing, reference.Place,
                   {reference.Label, kCommandOf[static_cast<int>(reference.Kind)]});
    }
    // Let go of the labels' room, not just of the labels.
    std::string().swap(reference_labels_);
    std::vector<uint32_t>().swap(reference_label_ends_);
    // Scene numbers come from UnreachableScenes and index Scenes directly.
    for (int32_t i : UnreachableScenes(Model)) {
        const SceneEntry& scene = Model.Scenes[i];
        // An automatically split scene has no label written by the author, so its finding gives
        // only the line.
        if (scene.Label == kAutoSplitLabel)
            AddFinding(FindingId::kAutomaticSceneUnreachable, {scene.OpeningLine, 0, 0});
        else
            AddFinding(FindingId::kSceneUnreachable, {scene.OpeningLine, 0, 0},
                       {WrittenText(scene.Label)});
    }
}

}  // namespace kora
