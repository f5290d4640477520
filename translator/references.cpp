#include <algorithm>

#include "platform/file_helpers.h"
#include "platform/file_system.h"
#include "platform/native_path.h"
#include "platform/shift_jis.h"
#include "translator/escaping.h"
#include "translator/scenario_reader.h"
#include "translator/script_writer.h"
#include "translator/shift_jis_codes.h"
#include "translator/text_case.h"

namespace kora {

SceneIndex MakeSceneIndex(const Scenario& scenario) {
    const ShiftJisCodes& codes = ShiftJisCodes::Get();
    SceneIndex index;
    for (int32_t i = 1; i <= scenario.SceneCount; ++i) {
        index[codes.Fold(codes.Bytes(scenario.Scenes[i].Label))] = i;
    }
    return index;
}

// The name of the image file in the source folder: the name as written when
// it exists, else the one file whose name differs from it only in letter
// case. nullopt when none does, or when several do (problem names them).
std::optional<std::string> ScenarioReader::FindImageFile(const std::string& name,
                                                         std::string& problem) {
    if (name.empty()) return std::nullopt;
    FileSystem& disk = options_.Files != nullptr ? *options_.Files : RealFileSystem();
    if (disk.Exists(Utf8Path(options_.ImageFolder / NativePath(name)))) return name;
    if (!image_folder_names_) {
        image_folder_names_.emplace();
        // A source named without a folder lies in the current one. A folder
        // that cannot be listed offers no other spelling: the picture is
        // missing, and the finding names it.
        std::vector<std::string> names;
        disk.ListFolder(Utf8Path(options_.ImageFolder), names);
        for (const std::string& file : names)
            if (auto text = Utf8ToUnicode(file))
                (*image_folder_names_)[FoldCase(*text)].push_back(file);
    }
    const auto text = Utf8ToUnicode(name);
    if (!text) return std::nullopt;
    const auto found = image_folder_names_->find(FoldCase(*text));
    if (found == image_folder_names_->end()) return std::nullopt;
    if (found->second.size() == 1) {
        const std::string& file = found->second.front();
        if (disk.Exists(Utf8Path(options_.ImageFolder / NativePath(file)))) return file;
        return std::nullopt;
    }
    std::vector<std::string> files = found->second;
    std::sort(files.begin(), files.end());
    problem = files[0] + " と " + files[1];
    return std::nullopt;
}

// Each name is looked up on disk once per translation, however many commands
// name it.
int16_t ScenarioReader::RegisterImage(std::string_view file, bool is_layer) {
    const auto [entry, is_new] = image_lookups_.try_emplace(std::string(file));
    ImageLookup& lookup = entry->second;
    if (is_new) {
        // The file system knows the name as the author wrote it, not as escaped.
        lookup.Name = UnicodeToUtf8(UnescapeBackslashBytes(Characters(file)));
        lookup.OnDisk = FindImageFile(lookup.Name, lookup.Problem);
        lookup.Key = codes_.Fold(file);
    }
    Model.Images.push_back(ImageUse{lookup.Name,
                                    {},
                                    is_layer,
                                    lookup.OnDisk.has_value(),
                                    lookup.OnDisk.value_or(lookup.Problem),
                                    {},
                                    {}});
    if (!lookup.OnDisk) {
        ErrorRisen = kImageNotFound;
        return 0;
    }
    auto& table = is_layer ? LayerTable : PictureTable;
    int32_t& next = is_layer ? NextLayer : NextPicture;
    std::unordered_map<std::string, int32_t>& index = image_index_[is_layer ? 1 : 0];
    if (next == 0) next = 1;
    if (const auto found = index.find(lookup.Key); found != index.end())
        return static_cast<int16_t>(found->second);
    if (next == kImageTableSize) {
        ErrorRisen = kImageTableFull;
        return -1;
    }
    table[next] = Characters(file);
    index.emplace(lookup.Key, next);
    return static_cast<int16_t>(next++);
}

namespace {

// Up to four hexadecimal digits are a signed 16-bit value (FFFF is -1). Five
// to eight digits are a signed 32-bit value; digits after the eighth are not
// read. Characters and Shift-JIS bytes alike: a digit is never part of a
// double-byte character read from its start.
template <typename Char>
int64_t ColourValue(std::basic_string_view<Char> text) {
    uint32_t value = 0;
    int digits = 0;
    for (Char c : text) {
        int digit;
        if (c >= Char('0') && c <= Char('9'))
            digit = static_cast<int>(c - Char('0'));
        else if (c >= Char('A') && c <= Char('F'))
            digit = static_cast<int>(c - Char('A') + 10);
        else if (c >= Char('a') && c <= Char('f'))
            digit = static_cast<int>(c - Char('a') + 10);
        else
            break;
        if (digits == 8) break;
        value = (value << 4) | static_cast<uint32_t>(digit);
        ++digits;
    }
    return digits <= 4 ? static_cast<int16_t>(static_cast<uint16_t>(value))
                       : static_cast<int32_t>(value);
}

}  // namespace

// A bracketed name stays as written, for the player to replace.
std::string ScenarioReader::ColourBytes(std::string_view text) {
    if (!text.empty() && text[0] == '[') return std::string(text);
    return std::to_string(ColourValue(text));
}

}  // namespace kora
