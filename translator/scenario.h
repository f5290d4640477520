#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "translator/diagnostic.h"
#include "translator/source_line_observer.h"

namespace kora {

enum class ReferenceKind : uint8_t { kJump, kGosub, kChoice, kChoice2, kFlagJump, kJumpInRect };

// A command argument that names a label. Texts are UTF-8 as the author wrote
// them (definitions substituted where the player sees the value). A large
// story holds one for every few hundred bytes, so the record stays small:
// what leads along it is one text.
struct Reference {
    std::string Label;
    // What leads here, as written: CHOICE and CHOICE2 the option; FLAGJUMP
    // the flag and value, separated by a blank; JUMPINRECT the tap area's
    // left, top, right and bottom, separated by blanks. Empty for the others.
    std::string Text;
    SourcePlace Place;      // the label argument
    int32_t FromScene = 0;  // index in Scenario::Scenes
    // Index of the scene the label names, 0 when no scene bears it.
    int32_t TargetScene = 0;
    ReferenceKind Kind = ReferenceKind::kJump;
};

// How the last item of a scene leaves it.
enum class SceneEnd { kFallsThrough, kEnd, kJump, kReturn, kChoice, kChoice2 };

struct SceneEntry {
    std::u32string Label;  // as written after ":", backslash-escaped
    // Where the scene's items lie in Scenario::Items.
    size_t ItemsBegin = 0;
    size_t ItemsEnd = 0;
    int32_t ItemCount = 0;
    int32_t OpeningLine = 0;           // source line that opened the scene, for diagnostics
    bool IsAutomatic = false;          // opened by the item limit, not by a label
    bool IsLabelDefinedTwice = false;  // a later scene bears the same label
    SceneEnd End = SceneEnd::kFallsThrough;
    int32_t FirstTextLine = 0;  // source line of the first text item, 0 without one
    std::string FirstText;      // that line as written, UTF-8
};

struct DefineEntry {
    std::u32string Name;
    std::u32string Value;
    int32_t Line = 0;
};

// A picture or layer file named by a command, as written, and where.
struct ImageUse {
    std::string File;  // UTF-8 as written
    SourcePlace Place;
    bool IsLayer = false;
    bool IsFound = false;
    // Found: the name in the folder, which may differ in case. Not found: the
    // files whose names differ from it only in case, when several do.
    std::string FileOnDisk;
    std::string X, Y;  // a layer's place as the player reads it
};

inline constexpr int32_t kImageTableSize = 256;  // index 0 unused: 255 images

// What the reader makes of a scenario: every table a script is written from,
// plus what the checks and the story map read.
struct Scenario {
    // Scenes[0] holds the lines before the first label and is never written;
    // the story starts at Scenes[1].
    std::vector<SceneEntry> Scenes = std::vector<SceneEntry>(1);
    int32_t SceneCount = 0;                                              // == Scenes.size() - 1
    std::vector<DefineEntry> Definitions = std::vector<DefineEntry>(1);  // [0] unused
    int32_t NextDefine = 0;
    std::array<std::u32string, kImageTableSize> Pictures;
    int32_t NextPicture = 0;
    std::array<std::u32string, kImageTableSize> Layers;
    int32_t NextLayer = 0;
    std::vector<Reference> References;
    std::vector<ImageUse> Images;
    std::vector<Diagnostic> Diagnostics;  // sorted by place once the reading ends
    // The Shift-JIS bytes of every scene's items, scene after scene, label
    // references still marked. Room for the line that opens a scene in the
    // script is left before each scene's items, so that the script can be
    // made in this one buffer. The items of Scenes[0] are not kept.
    std::string Items;

    bool HasErrors() const;
    // The items of a scene.
    std::string_view Body(int32_t scene) const {
        const SceneEntry& entry = Scenes[scene];
        return std::string_view(Items).substr(entry.ItemsBegin, entry.ItemsEnd - entry.ItemsBegin);
    }
};

// How to read: where the pictures lie (empty: the current folder), the
// writing mode, and whether the first error ends the reading (as a
// translation does) or every line is read (as a check does). LineObserver,
// when given, sees every line read; StopRequested, when given, is asked after
// each line and ends the reading there, as cancelled, once it says so.
class FileSystem;

struct ReadOptions {
    std::filesystem::path ImageFolder;
    // Where the pictures and layers are looked up; the real file system when none.
    FileSystem* Files = nullptr;
    bool IsVertical = false;
    bool StopAtFirstError = false;
    SourceLineObserver* LineObserver = nullptr;
    std::function<bool()> StopRequested;
};

// Reads a scenario's source bytes (Shift-JIS, or UTF-8 after a byte-order mark).
Scenario ReadScenario(std::string_view source, const ReadOptions& options);

// The scene a label names: the last scene bearing it, letters compared
// without regard to case; 0 when none does.
int32_t FindScene(const Scenario& scenario, std::u32string_view label);

// Scenes nothing reaches: no reference names them and the scene before them
// ends with END, JUMP, RETURN, CHOICE or CHOICE2. Scene 1, where the story
// starts, is always reached.
std::vector<int32_t> UnreachableScenes(const Scenario& scenario);

// The characters of Shift-JIS text that JIS X 0208 lacks (the NEC special
// characters such as ① and ㈱, the IBM extensions such as 髙, the
// user-defined area), each with its column, in UTF-8.
std::vector<std::pair<int32_t, std::string>> CharactersOutsideJisX0208(std::string_view sjis);

// A label or other escaped text as the author wrote it, in UTF-8.
std::string WrittenText(std::u32string_view escaped);

}  // namespace kora
