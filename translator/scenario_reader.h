#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/file_helpers.h"
#include "platform/file_system.h"
#include "translator/argument_split.h"
#include "translator/finding_registry.h"
#include "translator/item_run.h"
#include "translator/scenario.h"
#include "translator/shift_jis_codes.h"
#include "translator/translation_errors.h"

namespace kora {

struct CommandEntry;
struct ItemRecipe;

inline constexpr int32_t kSceneItemLimit = 380;
inline constexpr int32_t kSceneCountLimit = 1900;
inline constexpr int32_t kMaxDefinitions = 255;
// A line's characters after its definitions are substituted, which bounds
// the memory one line can take.
inline constexpr size_t kLineCharacterLimit = 16 * 1024 * 1024;
inline const std::u32string kAutoSplitLabel = U"AUTO ATTACHED_\\\\";
inline const std::u32string kLabelOpenMarker = U"zz!\\|[";
inline const std::u32string kLabelCloseMarker = U"]\\w^!z";

// Why a reading ended before the end of its source: the error code of the
// line that failed (kCancelledByUser when the reading was asked to stop), the
// line, and the words a translation's log gives it (without "Line n: ").
struct ReadStop {
    int32_t Code = kNoError;
    int32_t Line = 0;
    std::string Text;
};

// Reads a scenario's source (Shift-JIS, or UTF-8 after a byte-order mark)
// into a Scenario: its scenes' items, its tables and every finding. Every
// check runs on every line; whether a line that failed ends the reading is
// the options' StopAtFirstError, asked in one place, after the line.
class ScenarioReader {
  public:
    explicit ScenarioReader(ReadOptions options);
    ScenarioReader(const ScenarioReader&) = delete;
    ScenarioReader& operator=(const ScenarioReader&) = delete;

    // Reads the whole source.
    void Read(std::string_view source);
    // Reads the file block by block through files, so that the whole source
    // and the items made of it are never held at once. A failed read is the
    // result; what the reading made of the blocks it had stays in Model.
    FileStatus ReadFile(const std::string& path, FileSystem& files);

    // What the reading made of the scenario; the tables below name its parts.
    Scenario Model;
    std::vector<SceneEntry>& SceneTable = Model.Scenes;
    int32_t& SceneCount = Model.SceneCount;
    std::vector<DefineEntry>& DefineTable = Model.Definitions;
    int32_t& NextDefine = Model.NextDefine;
    std::array<std::u32string, kImageTableSize>& PictureTable = Model.Pictures;
    int32_t& NextPicture = Model.NextPicture;
    std::array<std::u32string, kImageTableSize>& LayerTable = Model.Layers;
    int32_t& NextLayer = Model.NextLayer;
    // The error code of the line being read; the parts below set it.
    int32_t ErrorRisen = 0;
    // Set once the reading ended before the end of the source.
    std::optional<ReadStop> Stopped;

    // The parts of a reading, usable on their own. They read and make
    // escaped Shift-JIS bytes.
    // A definition line without its "#": the index of the new entry, or of
    // the entry already bearing the name, or -1 when the table is full.
    int16_t AddDefinition(std::string_view line);
    // Argument n (from 0) of a command's tail, definitions substituted.
    std::string ArgumentBytes(std::string_view tail, int n) const;
    // Whether argument n is present (not empty); always for n < 0.
    bool HasArgument(std::string_view tail, int n) const;
    // The items of a command line without its "#"; none for an unknown command.
    ItemBytes CommandItems(std::string_view line_without_hash);
    // Every item of a text line, cut to the writing mode's width.
    ItemBytes TextLineItems(std::string_view line) const;
    // The index of a picture (or layer) file in its table; 0 when not found,
    // -1 when the table is full.
    int16_t RegisterImage(std::string_view file, bool is_layer);
    static std::string ColourBytes(std::string_view text);

  private:
    struct Definition {
        std::string Value;  // Shift-JIS, escaped
        size_t Characters = 0;
    };

    size_t ByteOrderMarkLength(std::string_view start);
    bool RefuseUtf16(std::string_view start);
    void StartReading(size_t source_size);
    size_t ReadLines(std::string_view source, bool is_last);
    void FinishReading();
    bool ReadLine(std::string_view raw_line, int32_t line_number);
    bool ProcessLine(std::string_view raw_line, int32_t line_number);
    void Fault(FindingId id, SourcePlace place);
    void Stop(int32_t line_number);
    void OpenScene(std::u32string label, int32_t line_number, bool is_automatic);
    void AddRunToScene(const ItemBytes& run, int32_t line_number);
    // A command line split once, for its items and for its checks: the
    // command's name and entry (nullptr when unknown), its arguments as
    // written followed by one blank, and those arguments split; escaped
    // Shift-JIS.
    struct CommandLine {
        std::string_view Word;
        const CommandEntry* Entry = nullptr;
        std::string Tail;
        size_t TailOffset = 0;  // where the tail starts in the line, "#" counted
        std::vector<SplitArgument> Arguments;
        // Argument n (from 0) as written; empty past the last.
        std::string_view Argument(int n) const {
            return n >= 0 && static_cast<size_t>(n) < Arguments.size()
                       ? std::string_view(Arguments[n].Text)
                       : std::string_view();
        }
    };
    static CommandLine SplitCommand(std::string_view line_without_hash);
    ItemBytes CommandItems(const CommandLine& command);
    // The arguments of a command's items: the line's own, split once, until
    // a default or the command's own arguments are added to the tail.
    struct ItemArguments {
        const CommandLine& Command;
        std::string Tail;
        bool IsGrown = false;
        std::string Raw(int n) const;
        void Add(std::string_view more);
    };
    std::string CommandItem(const ItemRecipe& recipe, const ItemArguments& arguments);
    std::string SubstituteDefinitions(std::string text) const;
    // Where an item of a text line ends (a byte offset), and its characters.
    struct ItemCut {
        size_t End = 0;
        size_t Characters = 0;
    };
    std::vector<ItemCut> CutIntoItems(std::string_view line) const;
    ItemBytes TextItems(std::string_view line, const std::vector<ItemCut>& cuts, size_t first,
                        size_t last) const;
    std::optional<size_t> SubstituteBrackets(std::string& text, size_t characters,
                                             size_t limit) const;
    void AddTextLine(std::string_view line, int32_t line_number);
    bool SourceLooksLikeUtf8();
    std::optional<std::string> FindImageFile(const std::string& name, std::string& problem);
    bool IsDefined(std::string_view name) const;
    // The checks read the escaped Shift-JIS line; they make characters only
    // of what a finding or a reference keeps.
    void AnalyseLabel(std::string_view line, int32_t line_number);
    void AnalyseText(std::string_view text, std::string_view raw_line, int32_t line_number);
    void AnalyseCommand(std::string_view line, const CommandLine& command, int32_t line_number,
                        int32_t code, size_t images_before);
    void AnalyseDefinition(std::string_view line, int32_t line_number, int32_t code);
    std::string WrittenBytes(std::string_view escaped) const;
    void AddFinding(FindingId id, SourcePlace place,
                    std::initializer_list<std::string_view> arguments = {});
    void ResolveReferences();
    std::u32string Characters(std::string_view sjis) const;

    const ReadOptions options_;
    const ShiftJisCodes& codes_ = ShiftJisCodes::Get();
    // Folded name (Shift-JIS) -> index in DefineTable; names are unique
    // without regard to case.
    std::unordered_map<std::string, int32_t> define_index_;
    // The byte lengths of the definitions' names (folding keeps a text's
    // length), so that most texts are known to name none without folding.
    std::vector<bool> name_lengths_;
    // The index of the definition named by text (Shift-JIS, escaped) in
    // define_index_, or its end.
    std::unordered_map<std::string, int32_t>::const_iterator FindDefinition(
        std::string_view text) const;
    // The values of DefineTable as the reader substitutes them.
    std::vector<Definition> definitions_;
    // The source began with the UTF-8 byte-order mark.
    bool utf8_source_ = false;
    // The source line being read, as read and escaped.
    int32_t line_number_ = 0;
    std::string line_;
    // A character of the line as written lies outside JIS X 0208.
    bool line_outside_jis_x0208_ = false;
    // The reading fault of the line being read (bytes that do not read, a
    // line too long): its code and message, which a stop for that code says
    // in place of the code's text.
    int32_t fault_code_ = kNoError;
    std::string fault_text_;
    // Folded label -> first scene bearing it, for labels defined twice.
    std::unordered_map<std::string, int32_t> first_label_scene_;
    bool too_many_scenes_reported_ = false;
    // The label each reference of Model names, escaped Shift-JIS, until they
    // are resolved: one after the other, and where each one ends.
    std::string reference_labels_;
    std::vector<uint32_t> reference_label_ends_;
    // The source being read, or the file it is read from block by block, for
    // the UTF-8 hint.
    std::string_view source_;
    std::string source_path_;
    FileSystem* source_files_ = nullptr;
    std::optional<bool> source_is_utf8_;
    // What the image folder holds for a picture or layer name as the command
    // gives it (escaped Shift-JIS): the name as written (UTF-8), the file found
    // or why none is, and the folded name.
    struct ImageLookup {
        std::string Name;
        std::optional<std::string> OnDisk;
        std::string Problem;
        std::string Key;
    };
    std::unordered_map<std::string, ImageLookup> image_lookups_;
    // Folded name (Shift-JIS) -> index in PictureTable and in LayerTable.
    std::array<std::unordered_map<std::string, int32_t>, 2> image_index_;
    // Folded name -> the names of the image folder's files, read once a name
    // is not found exactly.
    std::optional<std::unordered_map<std::u32string, std::vector<std::string>>> image_folder_names_;
};

}  // namespace kora
