#pragma once

#include <string_view>

namespace kora {

inline bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Compares ASCII letters without regard to case, as file name suffixes such
// as ".prc", ".bin" and ".grc" are compared; the suffix is given in lower case.
inline bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view lower_suffix) {
    if (text.size() < lower_suffix.size()) return false;
    text = text.substr(text.size() - lower_suffix.size());
    for (size_t i = 0; i < lower_suffix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower_suffix[i]) return false;
    }
    return true;
}

}  // namespace kora
