#include "translator/scenario_reader.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string_view>

#include "platform/file_helpers.h"
#include "platform/shift_jis.h"
#include "translator/escaping.h"
#include "translator/line_ends.h"
#include "translator/script_writer.h"
#include "translator/text_case.h"

namespace kora {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The line is Shift-JIS: "#" and ASCII letters read from the start are
// characters of their own.
bool IsDefinitionLine(std::string_view line) {
    static const std::string japanese = Utf8ToShiftJis("#定義").value_or("#");
    if (StartsWith(line, japanese)) return true;
    if (line.size() < 7) return false;
    static constexpr std::string_view kDefine = "#DEFINE";
    for (size_t i = 0; i < kDefine.size(); ++i) {
        char c = line[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
        if (c != kDefine[i]) return false;
    }
    return true;
}

}  // namespace

ScenarioReader::ScenarioReader(ReadOptions options) : options_(std::move(options)) {}

void ScenarioReader::Read(std::string_view source) {
    source_ = source;
    if (RefuseUtf16(source)) {
        source_ = {};
        return;
    }
    source.remove_prefix(ByteOrderMarkLength(source));
    StartReading(source.size());
    ReadLines(source, true);
    source_ = {};
    FinishReading();
}

FileStatus ScenarioReader::ReadFile(const std::string& path, FileSystem& files) {
    source_path_ = path;
    source_files_ = &files;
    bool first_block = true;
    auto read_lines = [&](std::string_view bytes, bool is_last,
                          std::optional<size_t> expected_size) -> std::optional<size_t> {
        size_t skipped = 0;
        if (first_block) {
            first_block = false;
            StartReading(expected_size.value_or(0));
            if (RefuseUtf16(bytes)) return std::nullopt;
            skipped = ByteOrderMarkLength(bytes);
        }
        const size_t used = ReadLines(bytes.substr(skipped), is_last);
        if (Stopped) return std::nullopt;
        return skipped + used;
    };
    const FileStatus read = files.ReadInBlocks(path, read_lines);
    source_files_ = nullptr;
    if (read && !Stopped) FinishReading();
    return read;
}

// Once every line is read: the references find their scenes, and the
// findings stand in the order of their places.
void ScenarioReader::FinishReading() {
    if (Stopped) return;
    ResolveReferences();
    std::stable_sort(Model.Diagnostics.begin(), Model.Diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) {
                         if (a.Place.Line != b.Place.Line) return a.Place.Line < b.Place.Line;
                         return a.Place.Column < b.Place.Column;
                     });
}

// A source that starts with the UTF-8 byte-order mark is read as UTF-8; the
// mark itself is not read. A mark before Shift-JIS text (its first lines are
// no UTF-8, yet Shift-JIS) is said once and the source read as Shift-JIS.
size_t ScenarioReader::ByteOrderMarkLength(std::string_view start) {
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (!StartsWith(start, kByteOrderMark)) return 0;
    std::string_view rest = start.substr(kByteOrderMark.size());
    // Whole lines only: a block may end inside a character.
    if (const size_t line_end = rest.find_last_of("\r\n"); line_end != std::string_view::npos)
        rest = rest.substr(0, line_end);
    if (!Utf8ToUnicode(rest) && ShiftJisToUtf8(rest)) {
        AddFinding(FindingId::kStrayByteOrderMark, {1, 0, 0});
        return kByteOrderMark.size();
    }
    utf8_source_ = true;
    return kByteOrderMark.size();
}

// A source saved as UTF-16 (with its byte-order mark, or ASCII text with a
// NUL beside every character) is one error, not one for each line.
bool ScenarioReader::RefuseUtf16(std::string_view start) {
    bool utf16 = start.size() >= 2 && ((start[0] == '\xFF' && start[1] == '\xFE') ||
                                       (start[0] == '\xFE' && start[1] == '\xFF'));
    const size_t pairs = std::min<size_t>(start.size() / 2, 64);
    if (!utf16 && pairs >= 2) {
        size_t half_nul = 0;
        for (size_t i = 0; i < pairs; ++i)
            if ((start[2 * i] == '\0') != (start[2 * i + 1] == '\0')) ++half_nul;
        utf16 = half_nul * 4 >= pairs * 3;
    }
    if (!utf16) return false;
    Fault(FindingId::kUtf16Source, {1, 0, 0});
    Stop(1);
    return true;
}

// The items take about the room of the source; reserving it at once keeps
// the buffer from being copied as it grows. Room not written to costs no memory.
void ScenarioReader::StartReading(size_t source_size) {
    Model.Items.reserve(kScriptHeadRoom + source_size + source_size / 4 + 4096);
    // So do the references and picture uses, for stories of up to one every
    // 256 bytes, which keeps a large story's lists from being copied as they
    // grow past a power of two.
    Model.References.reserve(source_size / 256);
    Model.Images.reserve(source_size / 256);
    Model.Items.assign(kScriptHeadRoom, ' ');
    line_number_ = 0;
}

// A line ends at CR LF, at a CR alone or at an LF alone. Neither byte occurs
// inside a double-byte Shift-JIS character, so the bytes can be split first.
// Reads the lines whose end is known: a line without its end, or ending in a
// CR that may be followed by an LF, waits for more of the source unless
// is_last. Returns the bytes read.
size_t ScenarioReader::ReadLines(std::string_view source, bool is_last) {
    size_t start = 0;
    LineEnds ends(source);
    while (start < source.size()) {
        const size_t end = ends.EndOf(start);
        size_t next;
        if (end == source.size()) {
            if (!is_last) return start;
            next = end;
        } else {
            next = end + 1;
            if (source[end] == '\r') {
                if (next == source.size() && !is_last) return start;
                if (next < source.size() && source[next] == '\n') ++next;
            }
        }
        ++line_number_;
        if (!ProcessLine(source.substr(start, end - start), line_number_)) {
            if (options_.StopAtFirstError) {
                Stop(line_number_);
                return next;
            }
            ErrorRisen = 0;
        }
        if (options_.StopRequested && options_.StopRequested()) {
            Stopped = ReadStop{kCancelledByUser, 0, {}};
            return next;
        }
        start = next;
    }
    return start;
}

// Whether the whole source would read as UTF-8; a source read from a file is
// read again for it, which only a failing translation does.
bool ScenarioReader::SourceLooksLikeUtf8() {
    if (!source_is_utf8_) {
        std::string whole;
        if (source_.data() == nullptr && source_files_ != nullptr &&
            source_files_->Read(source_path_, whole))
            source_is_utf8_ = Utf8ToUnicode(whole).has_value();
        else
            source_is_utf8_ = Utf8ToUnicode(source_).has_value();
    }
    return *source_is_utf8_;
}

// Reads the line into line_, escaped; false after an error: bytes Shift-JIS
// cannot read, a NUL byte, or (after a UTF-8 byte-order mark) invalid UTF-8
// or a character Shift-JIS cannot hold.
bool ScenarioReader::ReadLine(std::string_view raw_line, int32_t line_number) {
    if (const size_t nul = raw_line.find('\0'); nul != std::string_view::npos) {
        const auto column = static_cast<int32_t>(nul);
        Fault(FindingId::kNulByte, {line_number, column + 1, column + 2});
        return false;
    }
    line_.clear();
    line_outside_jis_x0208_ = false;
    FindingId fault = FindingId::kNotShiftJis;
    bool read = false;
    if (utf8_source_) {
        const auto decoded = Utf8ToUnicode(raw_line);
        std::optional<std::string> encoded;
        if (!decoded)
            fault = FindingId::kNotUtf8;
        else if (encoded = UnicodeToShiftJis(*decoded); !encoded)
            fault = FindingId::kNotShiftJisCharacter;
        else
            read = codes_.AppendEscaped(*encoded, line_);
    } else {
        read = codes_.AppendEscaped(raw_line, line_, &line_outside_jis_x0208_);
        if (!read && SourceLooksLikeUtf8()) fault = FindingId::kNotShiftJisLooksUtf8;
    }
    if (!read) Fault(fault, {line_number, 0, 0});
    return read;
}

// Reads one line with every check; false when the line failed (ErrorRisen
// says how).
bool ScenarioReader::ProcessLine(std::string_view raw_line, int32_t line_number) {
    fault_code_ = kNoError;
    if (SourceLineObserver* observer = options_.LineObserver) {
        if (utf8_source_)
            observer->Utf8Line(line_number, raw_line);
        else
            observer->Line(line_number, raw_line);
    }
    if (!ReadLine(raw_line, line_number)) return false;
    const std::string_view line = line_;
    if (line.empty() || StartsWith(line, "//")) return true;

    if (line[0] == ':') {
        OpenScene(Characters(line.substr(1)), line_number, false);
        AnalyseLabel(line, line_number);
    } else if (IsDefinitionLine(line)) {
        const int32_t before = NextDefine;
        AddDefinition(line.substr(1));
        if (NextDefine != before) DefineTable[NextDefine - 1].Line = line_number;
        AnalyseDefinition(line, line_number, ErrorRisen);
    } else if (line[0] == '#') {
        const size_t images_before = Model.Images.size();
        const CommandLine command = SplitCommand(line.substr(1));
        AddRunToScene(CommandItems(command), line_number);
        AnalyseCommand(line, command, line_number, ErrorRisen, images_before);
    } else {
        AddTextLine(line, line_number);
        AnalyseText(line, raw_line, line_number);
    }
    if (SceneCount > kSceneCountLimit) {
        ErrorRisen = kTooManyScenes;
        if (!too_many_scenes_reported_) {
            too_many_scenes_reported_ = true;
            AddFinding(FindingId::kTooManyScenes, {line_number, 0, 0});
        }
    }
    return ErrorRisen == 0;
}

// A fault of the line's bytes: the stop it causes says the finding's words.
void ScenarioReader::Fault(FindingId id, SourcePlace place) {
    Model.Diagnostics.push_back(MakeFinding(id, place));
    ErrorRisen = fault_code_ = Model.Diagnostics.back().ErrorCode;
    fault_text_ = Model.Diagnostics.back().Message;
}

void ScenarioReader::Stop(int32_t line_number) {
    Stopped = ReadStop{ErrorRisen, line_number,
                       fault_code_ == ErrorRisen ? fault_text_ : ErrorText(ErrorRisen)};
}

// A scene's items follow the room its string table's opening takes in the script.
void ScenarioReader::OpenScene(std::u32string label, int32_t line_number, bool is_automatic) {
    ++SceneCount;
    SceneEntry& scene = SceneTable.emplace_back();
    scene.Label = std::move(label);
    scene.OpeningLine = line_number;
    scene.IsAutomatic = is_automatic;
    Model.Items.append(kSceneOpeningRoom, ' ');
    scene.ItemsBegin = scene.ItemsEnd = Model.Items.size();
}

void ScenarioReader::AddRunToScene(const ItemBytes& run, int32_t line_number) {
    if (SceneTable[SceneCount].ItemCount + run.ItemCount > kSceneItemLimit)
        OpenScene(kAutoSplitLabel, line_number, true);
    SceneEntry& scene = SceneTable[SceneCount];
    if (SceneCount > 0) {  // the lines before the first label are never written
        Model.Items += run.Text;
        scene.ItemsEnd = Model.Items.size();
    }
    scene.ItemCount += run.ItemCount;
}

Scenario ReadScenario(std::string_view source, const ReadOptions& options) {
    try {
        ScenarioReader reader(options);
        reader.Read(source);
        return std::move(reader.Model);
    } catch (const std::bad_alloc&) {
        Scenario scenario;
        scenario.Diagnostics.push_back(MakeFinding(FindingId::kOutOfMemory, {}));
        return scenario;
    }
}

}  // namespace kora
