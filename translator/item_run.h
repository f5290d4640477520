#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kora {

// The items one source line translates into. An item is a double quote, its
// text, a double quote and one blank, so a non-empty Text always ends in a blank.
struct ItemRun {
    std::u32string Text;
    int32_t ItemCount = 0;

    void AppendItem(std::u32string_view item) {
        Text.push_back(U'"');
        Text.append(item);
        Text.append(U"\" ");
        ++ItemCount;
    }
};

// The same items as Shift-JIS bytes, as the reader builds them. Characters
// counts the characters of Text, each once.
struct ItemBytes {
    std::string Text;
    int32_t ItemCount = 0;
    size_t Characters = 0;

    void AppendItem(std::string_view item) {
        Text.push_back('"');
        Text.append(item);
        Text.append("\" ");
        ++ItemCount;
    }
};

// Numbers in items are decimal, without blanks or plus sign.
inline std::u32string DecimalText(int64_t value) {
    std::u32string text;
    for (char c : std::to_string(value)) text.push_back(static_cast<char32_t>(c));
    return text;
}

}  // namespace kora
