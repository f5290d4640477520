#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kora {

// The items one source line translates into, as Shift-JIS bytes. An item is
// a double quote, its text, a double quote and one blank, so a non-empty Text
// always ends in a blank. Characters counts the characters of Text, each once.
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

}  // namespace kora
