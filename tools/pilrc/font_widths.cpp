/*
 * Measures label text in pixels for AUTO-sized objects and gives built-in font heights. TextWidth
 * sums byte widths from CharacterWidth, but Japanese measuring first gives Shift-JIS double-byte
 * characters and half-width katakana fixed widths.
 */
#include "tools/pilrc/font_widths.h"

namespace kora::pilrc {

namespace {

// Fixed guesses of the original compiler, kept for identical AUTO sizes.
constexpr int kDoubleByteWidth = 9;
constexpr int kHalfWidthKanaWidth = 5;

bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
}

bool IsTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

}  // namespace

std::optional<int> FontHeight(int font) {
    static constexpr int kHeights[] = {11, 11, 14, 10, 11, 8, 19, 15};
    if (font < 0 || font > 7) return std::nullopt;
    return kHeights[font];
}

// Example with -Fj: two double-byte characters followed by one half-width katakana measure 9 + 9 +
// 5 = 23 pixels, whatever the font.
std::optional<int> TextWidth(std::string_view text, int font, TextMeasure measure) {
    int width = 0;
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (measure == TextMeasure::kJapanese) {
            if (byte >= 0xA1 && byte <= 0xDF) {
                width += kHalfWidthKanaWidth;
                ++i;
                continue;
            }
            // A lead byte counts as a double-byte character only when a valid trail byte follows
            // it; otherwise it is measured alone from the font table.
            if (IsLeadByte(byte) && i + 1 < text.size() &&
                IsTrailByte(static_cast<unsigned char>(text[i + 1]))) {
                width += kDoubleByteWidth;
                i += 2;
                continue;
            }
        }
        const std::optional<int> w = CharacterWidth(font, byte);
        if (!w) return std::nullopt;
        width += *w;
        ++i;
    }
    return width;
}

}  // namespace kora::pilrc
