#include <algorithm>

#include "escaping.h"
#include "file_helpers.h"
#include "native_path.h"
#include "resource_script.h"
#include "shift_jis.h"
#include "text_case.h"
#include "translator.h"

namespace kora {

std::u32string Translator::MakeLabelReference(std::u32string_view label) {
    std::u32string reference = kLabelOpenMarker;
    reference += label;
    reference += kLabelCloseMarker;
    return reference;
}

SceneIndex MakeSceneIndex(const Scenario& scenario) {
    SceneIndex index;
    for (int32_t i = 1; i <= scenario.SceneCount; ++i)
        index[FoldCase(scenario.Scenes[i].Label)] = static_cast<int16_t>(i);
    return index;
}

// The body is Shift-JIS. Escaped text can hold neither marker's bytes (their
// backslash neither follows a character ending in 0x5C nor precedes another
// backslash), so a plain byte search finds exactly the references written.
std::string ResolveLabelReferences(std::string_view body, const SceneIndex& index, bool& missing) {
    static const std::string open = *UnicodeToShiftJis(kLabelOpenMarker);
    static const std::string close = *UnicodeToShiftJis(kLabelCloseMarker);
    std::string result;
    result.reserve(body.size());
    size_t position = 0;
    while (true) {
        const size_t start = body.find(open, position);
        if (start == std::string_view::npos) break;
        const size_t label_start = start + open.size();
        const size_t end = body.find(close, label_start);
        if (end == std::string_view::npos) break;
        result.append(body.substr(position, start - position));
        auto label = ShiftJisToUnicode(body.substr(label_start, end - label_start));
        const auto found = index.find(FoldCase(label ? *label : std::u32string()));
        if (found == index.end()) missing = true;
        result += std::to_string(found == index.end() ? 0 : found->second);
        position = end + close.size();
    }
    result.append(body.substr(position));
    return result;
}

std::string Translator::ResolveLabelReferences(std::string_view body) {
    if (scene_index_.empty() && SceneCount > 0) scene_index_ = MakeSceneIndex(Model);
    bool missing = false;
    std::string result = kora::ResolveLabelReferences(body, scene_index_, missing);
    if (missing) ErrorRisen = kLabelNotFound;
    return result;
}

int16_t Translator::FindSceneIndex(std::u32string_view label) {
    if (scene_index_.empty() && SceneCount > 0) scene_index_ = MakeSceneIndex(Model);
    auto found = scene_index_.find(FoldCase(label));
    if (found == scene_index_.end()) {
        ErrorRisen = kLabelNotFound;
        return 0;
    }
    return found->second;
}

int16_t Translator::RegisterPicture(std::u32string_view file) {
    return RegisterImage(file, PictureTable, NextPicture);
}

int16_t Translator::RegisterLayer(std::u32string_view file) {
    return RegisterImage(file, LayerTable, NextLayer);
}

// The name of the image file in the source folder: the name as written when
// it exists, else the one file whose name differs from it only in letter
// case. nullopt when none does, or when several do (problem names them).
std::optional<std::string> Translator::FindImageFile(const std::string& name,
                                                     std::string& problem) {
    if (name.empty()) return std::nullopt;
    if (FileExists(Utf8Path(source_folder_ / NativePath(name)))) return name;
    if (!image_folder_names_) {
        image_folder_names_.emplace();
        std::error_code error;
        for (std::filesystem::directory_iterator entry(source_folder_, error), end;
             !error && entry != end; entry.increment(error)) {
            if (!entry->is_regular_file(error)) continue;
            const std::string file = Utf8Path(entry->path().filename());
            if (auto text = Utf8ToUnicode(file))
                (*image_folder_names_)[FoldCase(*text)].push_back(file);
        }
    }
    const auto text = Utf8ToUnicode(name);
    if (!text) return std::nullopt;
    const auto found = image_folder_names_->find(FoldCase(*text));
    if (found == image_folder_names_->end()) return std::nullopt;
    if (found->second.size() == 1) {
        const std::string& file = found->second.front();
        if (FileExists(Utf8Path(source_folder_ / NativePath(file)))) return file;
        return std::nullopt;
    }
    std::vector<std::string> files = found->second;
    std::sort(files.begin(), files.end());
    problem = files[0] + " と " + files[1];
    return std::nullopt;
}

int16_t Translator::RegisterImage(std::u32string_view file,
                                  std::array<std::u32string, kImageTableSize>& table,
                                  int32_t& next) {
    // The file system knows the name as the author wrote it, not as escaped.
    const std::string name = UnicodeToUtf8(UnescapeBackslashBytes(file));
    std::string problem;
    const std::optional<std::string> on_disk = FindImageFile(name, problem);
    if (analysing_)
        Model.Images.push_back(ImageUse{name,
                                        {},
                                        &table == &LayerTable,
                                        on_disk.has_value(),
                                        on_disk.value_or(problem),
                                        {},
                                        {}});
    if (!on_disk) {
        ErrorRisen = kImageNotFound;
        return 0;
    }
    if (next == 0) next = 1;
    for (int32_t i = 1; i < next; ++i)
        if (EqualIgnoringCase(table[i], file)) return static_cast<int16_t>(i);
    if (next == kImageTableSize) {
        ErrorRisen = kImageTableFull;
        return -1;
    }
    table[next] = std::u32string(file);
    return static_cast<int16_t>(next++);
}

// Up to four hexadecimal digits are a signed 16-bit value (FFFF is -1). Five
// to eight digits are a signed 32-bit value; digits after the eighth are not read.
std::u32string Translator::ColourArgument(std::u32string_view text) {
    if (!text.empty() && text[0] == U'[') return std::u32string(text);
    uint32_t value = 0;
    int digits = 0;
    for (char32_t c : text) {
        int digit;
        if (c >= U'0' && c <= U'9')
            digit = static_cast<int>(c - U'0');
        else if (c >= U'A' && c <= U'F')
            digit = static_cast<int>(c - U'A' + 10);
        else if (c >= U'a' && c <= U'f')
            digit = static_cast<int>(c - U'a' + 10);
        else
            break;
        if (digits == 8) break;
        value = (value << 4) | static_cast<uint32_t>(digit);
        ++digits;
    }
    const int64_t signed_value = digits <= 4 ? static_cast<int16_t>(static_cast<uint16_t>(value))
                                             : static_cast<int32_t>(value);
    return DecimalText(signed_value);
}

}  // namespace kora
