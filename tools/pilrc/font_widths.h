#pragma once

#include <optional>
#include <string_view>

namespace kora::pilrc {

// Width in pixels of one byte in a built-in font; nullopt for a font whose
// widths the compiler does not know (only fonts 0, 1, 2 and 7 are known).
std::optional<int> CharacterWidth(int font, unsigned char byte);

// Height in pixels of a built-in font, for AUTO heights; nullopt for fonts
// other than 0 to 7.
std::optional<int> FontHeight(int font);

enum class TextMeasure {
    kSingleByte,
    // -Fj: Shift-JIS double-byte characters and half-width katakana have
    // fixed widths, whatever the font.
    kJapanese,
};

// Width of a label, or nullopt when it needs a width the font table lacks.
std::optional<int> TextWidth(std::string_view text, int font, TextMeasure measure);

}  // namespace kora::pilrc
