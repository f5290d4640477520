#include <cerrno>
#include <cstring>
#include <fstream>
#include <new>

#include "escaping.h"
#include "file_helpers.h"
#include "native_path.h"
#include "shift_jis.h"
#include "text_case.h"
#include "translator.h"

namespace kora {
namespace {

constexpr const char* kAbortLine = "トランスレーションを中断します";
constexpr const char* kNotUtf8Text = "UTF-8として読めないバイトがあります";
constexpr const char* kNotShiftJisCharacter = "Shift-JISで表せない文字があります";
constexpr const char* kLooksLikeUtf8Hint =
    ": ファイルはUTF-8で保存されているようです。Shift-JISで保存し直すか、先頭にUTF-8の"
    "バイト順マークを付けてください";

bool StartsWith(std::u32string_view text, std::u32string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool IsDefinitionLine(std::u32string_view line) {
    if (StartsWith(line, U"#定義")) return true;
    return line.size() >= 7 && FoldCase(line.substr(0, 7)) == U"#DEFINE";
}

}  // namespace

void Translator::AppendLog(const std::string& utf8_text) {
    LogText += utf8_text;
    LogText += "\r\n";
    host_.AppendLogLine(utf8_text);
}

void Translator::ResetState(const std::string& source_path, const CompileSettings& settings) {
    Model = Scenario{};
    ErrorRisen = 0;
    ErrorLine = 0;
    LogText.clear();
    host_.ClearLog();
    define_index_.clear();
    scene_index_.clear();
    failed_scene_ = 0;
    analysing_ = false;
    utf8_source_ = false;
    first_label_scene_.clear();
    reference_labels_.clear();
    too_many_scenes_reported_ = false;
    source_ = {};
    source_is_utf8_.reset();
    image_folder_names_.reset();
    settings_ = settings;
    source_folder_ = NativePath(source_path).parent_path();
}

void Translator::TranslateScenario(const std::string& source_path, CompileSettings& settings) {
    TranslateScenario(source_path, source_path + ".RCP", settings);
}

void Translator::TranslateScenario(const std::string& source_path, const std::string& script_path,
                                   CompileSettings& settings) {
    ResetState(source_path, settings);
    struct BusyClearer {
        CompileSettings& settings;
        ~BusyClearer() { settings.IsBusy = false; }
    } busy_clearer{settings};

    try {
        RunTranslation(source_path, script_path);
    } catch (const std::bad_alloc&) {
        Model = Scenario{};
        scene_index_.clear();
        ErrorRisen = kOutOfMemory;
        StopWithMessage(ErrorText(kOutOfMemory));
    }
}

void Translator::RunTranslation(const std::string& source_path, const std::string& script_path) {
    if (!CheckSettingsEncodable()) return;

    std::string source;
    if (const FileStatus read = ReadWholeFile(source_path, source); !read) {
        ErrorRisen = kSourceUnreadable;
        StopWithMessage(ErrorText(kSourceUnreadable) + ": " + source_path + ": " +
                        read.failure.reason);
        return;
    }
    ReadSource(source, true);
    if (ErrorRisen != 0) return;
    source.clear();
    source.shrink_to_fit();

    std::ofstream script(NativePath(script_path), std::ios::binary | std::ios::trunc);
    if (!script) {
        ErrorRisen = kScriptUnwritable;
        StopWithMessage(ErrorText(kScriptUnwritable) + ": " + script_path + ": " +
                        std::strerror(errno));
        return;
    }
    WriteResourceScript(script);
    script.close();  // a failed final write shows here as a failed stream
    if (ErrorRisen == kLabelNotFound) {
        ErrorLine = SceneTable[failed_scene_].OpeningLine;
        StopWithMessage("Scene(" + UnicodeToUtf8(SceneTable[failed_scene_].Label) +
                        ")中に呼び出された" + ErrorText(kLabelNotFound));
        return;
    }
    if (!script) {
        ErrorRisen = kScriptUnwritable;
        StopWithMessage(ErrorText(kScriptUnwritable) + ": " + script_path + ": " +
                        std::strerror(errno));
        return;
    }
    host_.HideWindow();
}

void Translator::ReadSource(std::string_view source, bool stop_at_first_error) {
    analysing_ = !stop_at_first_error;
    source_ = source;
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (source.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        utf8_source_ = true;
        source.remove_prefix(kByteOrderMark.size());
    }
    ReadLines(source);
    source_ = {};
    if (!analysing_) return;
    ResolveReferences();
    std::stable_sort(Model.Diagnostics.begin(), Model.Diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) {
                         if (a.Place.Line != b.Place.Line) return a.Place.Line < b.Place.Line;
                         return a.Place.Column < b.Place.Column;
                     });
}

// A line ends at CR LF, at a CR alone or at an LF alone. Neither byte occurs
// inside a double-byte Shift-JIS character, so the bytes can be split first.
void Translator::ReadLines(std::string_view source) {
    int32_t line_number = 0;
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find_first_of("\r\n", start);
        size_t next;
        if (end == std::string_view::npos) {
            end = source.size();
            next = end;
        } else {
            next = end + 1;
            if (source[end] == '\r' && next < source.size() && source[next] == '\n') ++next;
        }
        ++line_number;
        if (!ProcessLine(source.substr(start, end - start), line_number)) {
            if (!analysing_) return;
            ErrorRisen = 0;
        }
        host_.Yield();
        start = next;
    }
}

bool Translator::SourceLooksLikeUtf8() {
    if (!source_is_utf8_) source_is_utf8_ = Utf8ToUnicode(source_).has_value();
    return *source_is_utf8_;
}

// The line as characters, or nullopt after an error: bytes Shift-JIS cannot
// read, a NUL byte, or (after a UTF-8 byte-order mark) invalid UTF-8 or a
// character Shift-JIS cannot hold.
std::optional<std::u32string> Translator::DecodeLine(std::string_view raw_line,
                                                     int32_t line_number) {
    if (raw_line.find('\0') != std::string_view::npos) {
        ErrorRisen = kNulCharacter;
        const auto column = static_cast<int32_t>(raw_line.find('\0'));
        AddFinding(Severity::kError, "E-nul-byte", {line_number, column + 1, column + 2},
                   ErrorText(kNulCharacter), {}, kNulCharacter);
        return std::nullopt;
    }
    std::optional<std::u32string> decoded;
    std::string message = ErrorText(kInvalidShiftJis);
    if (utf8_source_) {
        decoded = Utf8ToUnicode(raw_line);
        if (!decoded)
            message = kNotUtf8Text;
        else if (!UnicodeToShiftJis(*decoded)) {
            message = kNotShiftJisCharacter;
            decoded.reset();
        }
    } else {
        decoded = ShiftJisToUnicode(raw_line);
        if (!decoded && SourceLooksLikeUtf8()) message += kLooksLikeUtf8Hint;
    }
    if (!decoded) {
        ErrorRisen = kInvalidShiftJis;
        AddFinding(Severity::kError, "E-not-shift-jis", {line_number, 0, 0}, message, {},
                   kInvalidShiftJis);
    }
    return decoded;
}

bool Translator::ProcessLine(std::string_view raw_line, int32_t line_number) {
    auto decoded = DecodeLine(raw_line, line_number);
    if (!decoded) {
        if (!analysing_) StopWithError(line_number);
        return false;
    }
    const std::u32string line = EscapeBackslashBytes(*decoded);
    if (line.empty() || StartsWith(line, U"//")) return true;

    if (line[0] == U':') {
        ++SceneCount;
        SceneTable.emplace_back();
        SceneTable[SceneCount].Label = line.substr(1);
        SceneTable[SceneCount].OpeningLine = line_number;
        if (analysing_) AnalyseLabel(line, line_number);
    } else if (IsDefinitionLine(line)) {
        const int32_t before = NextDefine;
        AddDefine(std::u32string_view(line).substr(1));
        if (NextDefine != before) DefineTable[NextDefine - 1].Line = line_number;
        if (analysing_) AnalyseDefinition(line, line_number, ErrorRisen);
    } else if (line[0] == U'#') {
        const size_t images_before = Model.Images.size();
        AddRunToScene(TranslateCommand(std::u32string_view(line).substr(1)), line_number);
        if (analysing_) AnalyseCommand(line, line_number, ErrorRisen, images_before);
    } else {
        AddTextLine(line, line_number);
        if (analysing_) AnalyseText(line, raw_line, line_number);
    }
    if (SceneCount > kSceneCountLimit) {
        ErrorRisen = kTooManyScenes;
        if (analysing_ && !too_many_scenes_reported_) {
            too_many_scenes_reported_ = true;
            AddFinding(Severity::kError, "E-too-many-scenes", {line_number, 0, 0},
                       ErrorText(kTooManyScenes) + " (最大 1900)", {}, kTooManyScenes);
        }
    }
    if (ErrorRisen != 0) {
        if (!analysing_) StopWithError(line_number);
        return false;
    }
    return true;
}

void Translator::AddRunToScene(const ItemRun& run, int32_t line_number) {
    if (SceneTable[SceneCount].ItemCount + run.ItemCount > kSceneItemLimit) {
        ++SceneCount;
        SceneTable.emplace_back();
        SceneTable[SceneCount].Label = kAutoSplitLabel;
        SceneTable[SceneCount].OpeningLine = line_number;
    }
    // Items come from decoded Shift-JIS text plus ASCII, so they always encode.
    auto bytes = UnicodeToShiftJis(run.Text);
    SceneEntry& scene = SceneTable[SceneCount];
    if (bytes) scene.Body += *bytes;
    scene.ItemCount += run.ItemCount;
}

void Translator::StopWithError(int32_t line_number) {
    ErrorLine = line_number;
    // A reading error that explains more than its code's text says it instead.
    std::string text = ErrorText(ErrorRisen);
    if (!Model.Diagnostics.empty() && Model.Diagnostics.back().Place.Line == line_number &&
        Model.Diagnostics.back().ErrorCode == ErrorRisen)
        text = Model.Diagnostics.back().Message;
    StopWithMessage("Line " + std::to_string(line_number) + ": " + text);
}

void Translator::StopWithMessage(const std::string& first_line) {
    AppendLog(first_line);
    AppendLog(kAbortLine);
}

}  // namespace kora
