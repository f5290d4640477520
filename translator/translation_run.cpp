#include <cerrno>
#include <cstring>
#include <fstream>

#include "escaping.h"
#include "file_helpers.h"
#include "shift_jis.h"
#include "text_case.h"
#include "translator.h"

namespace kora {
namespace {

constexpr const char* kAbortLine = "トランスレーションを中断します";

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
    SceneTable.assign(1, SceneEntry{});
    SceneCount = 0;
    DefineTable.assign(1, DefineEntry{});
    NextDefine = 0;
    PictureTable.fill({});
    NextPicture = 0;
    LayerTable.fill({});
    NextLayer = 0;
    ErrorRisen = 0;
    ErrorLine = 0;
    LogText.clear();
    host_.ClearLog();
    define_index_.clear();
    scene_index_.clear();
    failed_scene_ = 0;
    settings_ = settings;
    source_folder_ = std::filesystem::path(source_path).parent_path();
}

void Translator::TranslateScenario(const std::string& source_path, CompileSettings& settings) {
    ResetState(source_path, settings);
    struct BusyClearer {
        CompileSettings& settings;
        ~BusyClearer() { settings.IsBusy = false; }
    } busy_clearer{settings};

    if (!CheckSettingsEncodable()) return;

    std::string source;
    if (const FileStatus read = ReadWholeFile(source_path, source); !read) {
        ErrorRisen = kSourceUnreadable;
        StopWithMessage(ErrorText(kSourceUnreadable) + ": " + source_path + ": " +
                        read.failure.reason);
        return;
    }
    ReadLines(source);
    if (ErrorRisen != 0) return;
    source.clear();
    source.shrink_to_fit();

    const std::string script_path = source_path + ".RCP";
    std::ofstream script(script_path, std::ios::binary | std::ios::trunc);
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
        if (!ProcessLine(source.substr(start, end - start), line_number)) return;
        host_.Yield();
        start = next;
    }
}

bool Translator::ProcessLine(std::string_view raw_line, int32_t line_number) {
    auto decoded = ShiftJisToUnicode(raw_line);
    if (!decoded) {
        ErrorRisen = kInvalidShiftJis;
        StopWithError(line_number);
        return false;
    }
    const std::u32string line = EscapeBackslashBytes(*decoded);
    if (line.empty() || StartsWith(line, U"//")) return true;

    if (line[0] == U':') {
        ++SceneCount;
        SceneTable.emplace_back();
        SceneTable[SceneCount].Label = line.substr(1);
        SceneTable[SceneCount].OpeningLine = line_number;
    } else if (IsDefinitionLine(line)) {
        AddDefine(std::u32string_view(line).substr(1));
    } else if (line[0] == U'#') {
        AddRunToScene(TranslateCommand(std::u32string_view(line).substr(1)), line_number);
    } else {
        AddRunToScene(TranslateTextLine(line), line_number);
    }
    if (SceneCount > kSceneCountLimit) ErrorRisen = kTooManyScenes;
    if (ErrorRisen != 0) {
        StopWithError(line_number);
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
    StopWithMessage("Line " + std::to_string(line_number) + ": " + ErrorText(ErrorRisen));
}

void Translator::StopWithMessage(const std::string& first_line) {
    AppendLog(first_line);
    AppendLog(kAbortLine);
}

}  // namespace kora
