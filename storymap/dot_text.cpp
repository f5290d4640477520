#include "storymap/dot_text.h"

namespace kora::storymap {

std::string HtmlLabelText(std::string_view utf8) {
    std::string text;
    text.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
            case '&':
                text += "&amp;";
                break;
            case '<':
                text += "&lt;";
                break;
            case '>':
                text += "&gt;";
                break;
            case '"':
                text += "&quot;";
                break;
            default:
                text += c;
        }
    }
    return text;
}

std::string FirstCharacters(std::string_view utf8, int count) {
    int seen = 0;
    for (size_t at = 0; at < utf8.size(); ++at) {
        // A character starts at every byte that is not a continuation byte.
        if ((static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80) continue;
        if (seen == count) return std::string(utf8.substr(0, at)) + "…";
        ++seen;
    }
    return std::string(utf8);
}

}  // namespace kora::storymap
