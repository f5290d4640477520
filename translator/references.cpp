#include "escaping.h"
#include "file_helpers.h"
#include "shift_jis.h"
#include "text_case.h"
#include "translator.h"

namespace kora {
namespace {

bool FileExistsAt(const std::filesystem::path& folder, std::u32string_view escaped_name) {
    // The file system knows the name as the author wrote it, not as escaped.
    const std::string name = UnicodeToUtf8(UnescapeBackslashBytes(escaped_name));
    if (name.empty()) return false;
    return FileExists((folder / std::filesystem::path(name)).string());
}

}  // namespace

std::u32string Translator::MakeLabelReference(std::u32string_view label) {
    std::u32string reference = kLabelOpenMarker;
    reference += label;
    reference += kLabelCloseMarker;
    return reference;
}

// The body is Shift-JIS. Escaped text can hold neither marker's bytes (their
// backslash neither follows a character ending in 0x5C nor precedes another
// backslash), so a plain byte search finds exactly the references written.
std::string Translator::ResolveLabelReferences(std::string_view body) {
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
        result += std::to_string(FindSceneIndex(label ? *label : std::u32string()));
        position = end + close.size();
    }
    result.append(body.substr(position));
    return result;
}

int16_t Translator::FindSceneIndex(std::u32string_view label) {
    if (scene_index_.empty() && SceneCount > 0) {
        for (int32_t i = 1; i <= SceneCount; ++i)
            scene_index_[FoldCase(SceneTable[i].Label)] = static_cast<int16_t>(i);
    }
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

int16_t Translator::RegisterImage(std::u32string_view file,
                                  std::array<std::u32string, kImageTableSize>& table,
                                  int32_t& next) {
    if (!FileExistsAt(source_folder_, file)) {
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
