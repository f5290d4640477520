/*
 * Each character folds alone to one character, so folded texts keep their length; every other
 * character comes back unchanged.
 */
#include "translator/text_case.h"

namespace kora {

char32_t FoldCase(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0x80) return c;
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 0x20;                 // ａ-ｚ
    // Final sigma ς is skipped: 0x03C2 - 0x20 would give 0x03A2, which has no character.
    if (c >= 0x03B1 && c <= 0x03C9 && c != 0x03C2) return c - 0x20;  // α-ω
    if (c >= 0x0430 && c <= 0x044F) return c - 0x20;                 // а-я
    // ё lies outside the а-я range, and its upper case is 0x50 below it, not 0x20.
    if (c == 0x0451) return 0x0401;                                  // ё
    return c;
}

std::u32string FoldCase(std::u32string_view text) {
    std::u32string folded(text);
    for (char32_t& c : folded) c = FoldCase(c);
    return folded;
}

bool EqualIgnoringCase(std::u32string_view a, std::u32string_view b) {
    // Folding never changes a length, so texts of different lengths cannot match.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

}  // namespace kora
