#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compile_settings.h"
#include "item_run.h"

namespace kora {

// What the translation window provides to a run: its log box, hiding itself
// after a completed run, and a chance for the window system to process events.
class TranslatorHost {
  public:
    virtual ~TranslatorHost() = default;
    virtual void ClearLog() = 0;
    virtual void AppendLogLine(const std::string& utf8_line) = 0;
    virtual void HideWindow() {}
    virtual void Yield() {}
};

struct SceneEntry {
    std::u32string Label;
    std::string Body;  // Shift-JIS bytes of the scene's items, label references still marked
    int32_t ItemCount = 0;
    int32_t OpeningLine = 0;  // source line that opened the scene, for diagnostics
};

struct DefineEntry {
    std::u32string Name;
    std::u32string Value;
};

// Error codes left in ErrorRisen. 1 to 7 come from the scenario itself; 8 to 11
// are failures around it, which the run reports the same way.
enum TranslationError : int32_t {
    kNoError = 0,
    kImageTableFull = 1,
    kLabelNotFound = 2,
    kTooManyScenes = 3,
    kInvalidCommand = 4,
    kImageNotFound = 5,
    kDefinitionRefused = 6,
    kWrongArgumentCount = 7,
    kSourceUnreadable = 8,
    kScriptUnwritable = 9,
    kInvalidShiftJis = 10,
    kSettingNotShiftJis = 11,
    kCancelledByUser = 99,  // stored by the tool run, never by a translation
};

inline constexpr int32_t kSceneItemLimit = 380;
inline constexpr int32_t kSceneCountLimit = 1900;
inline constexpr int32_t kMaxDefinitions = 255;
inline constexpr int32_t kImageTableSize = 256;  // index 0 unused: 255 images
inline const std::u32string kAutoSplitLabel = U"AUTO ATTACHED_\\\\";
inline const std::u32string kLabelOpenMarker = U"zz!\\|[";
inline const std::u32string kLabelCloseMarker = U"]\\w^!z";

// The text written into the log for an error code (without "Line n: ").
std::string ErrorText(int32_t code);

// Every command word a command line may begin with: the English names and
// the Japanese ones, each spelled as it must be written.
std::vector<std::u32string> AcceptedCommandNames();

// One translation run and the state it leaves behind. The translation window
// owns one; every table and counter is reset when a run starts.
class Translator {
  public:
    explicit Translator(TranslatorHost& host) : host_(host) {}

    // Translates the scenario at source_path (a file-system path) into
    // source_path + ".RCP". Clears settings.IsBusy on both ways out.
    void TranslateScenario(const std::string& source_path, CompileSettings& settings);

    std::vector<SceneEntry> SceneTable;
    int32_t SceneCount = 0;
    std::vector<DefineEntry> DefineTable;
    int32_t NextDefine = 0;
    std::array<std::u32string, kImageTableSize> PictureTable;
    int32_t NextPicture = 0;
    std::array<std::u32string, kImageTableSize> LayerTable;
    int32_t NextLayer = 0;
    int32_t ErrorRisen = 0;
    // Source line of the error, 0 when the error belongs to no line.
    int32_t ErrorLine = 0;
    // The whole log: every line followed by CR LF.
    std::string LogText;

    // The parts of a run, usable on their own once ResetState has run.
    void ResetState(const std::string& source_path, const CompileSettings& settings);
    int16_t AddDefine(std::u32string_view line);
    std::u32string GetArgument(std::u32string_view tail, int16_t n) const;
    bool CheckArgumentCount(std::u32string_view tail, int16_t n) const;
    ItemRun TranslateCommand(std::u32string_view line);
    ItemRun TranslateTextLine(std::u32string_view line) const;
    static std::u32string MakeLabelReference(std::u32string_view label);
    std::string ResolveLabelReferences(std::string_view body);
    int16_t FindSceneIndex(std::u32string_view label);
    int16_t RegisterPicture(std::u32string_view file);
    int16_t RegisterLayer(std::u32string_view file);
    static std::u32string ColourArgument(std::u32string_view text);
    void AppendLog(const std::string& utf8_text);
    // Writes the whole script; stops after the scene whose references fail.
    void WriteResourceScript(std::ostream& script);

  private:
    void ReadLines(std::string_view source);
    bool ProcessLine(std::string_view raw_line, int32_t line_number);
    void AddRunToScene(const ItemRun& run, int32_t line_number);
    bool CheckSettingsEncodable();
    void StopWithError(int32_t line_number);
    void StopWithMessage(const std::string& first_line);
    int16_t RegisterImage(std::u32string_view file,
                          std::array<std::u32string, kImageTableSize>& table, int32_t& next);
    std::u32string SubstituteDefinitions(std::u32string text) const;

    TranslatorHost& host_;
    std::filesystem::path source_folder_;
    CompileSettings settings_;
    // Folded name -> index in DefineTable; names are unique without regard to case.
    std::unordered_map<std::u32string, int32_t> define_index_;
    // Folded label -> highest scene bearing it; built when the output starts.
    std::unordered_map<std::u32string, int16_t> scene_index_;
    int32_t failed_scene_ = 0;
};

}  // namespace kora
