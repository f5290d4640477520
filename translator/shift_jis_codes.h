#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kora {

// Reading Shift-JIS (code page 932) text on its bytes. A lead byte (0x81 to
// 0x9F, 0xE0 to 0xFC) and the byte after it are one character; every other
// byte is a character of its own. Only a lead byte can precede a byte of the
// ASCII range that is not an ASCII character: blanks, commas, double quotes,
// "#", ":" and "/" never occur inside a double-byte character, but "[", "]",
// the backslash and the letters do.
inline bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The number of bytes of the character that starts at index.
inline size_t CharacterBytes(std::string_view text, size_t index) {
    return IsLeadByte(static_cast<unsigned char>(text[index])) && index + 1 < text.size() ? 2 : 1;
}

// True for a double-byte code page 932 character outside JIS X 0208: the
// NEC special characters (row 13), the unassigned rows 9 to 15, the
// user-defined area and the IBM extensions.
inline bool IsOutsideJisX0208(unsigned char lead, unsigned char trail) {
    if (lead >= 0x85 && lead <= 0x87) return true;
    if (lead == 0x88 && trail < 0x9F) return true;
    return lead >= 0xED;
}

// Whether the byte at index starts a character. A byte outside the lead-byte
// range always ends a character, so the lead-range bytes after the last such
// byte before index pair up from there.
inline bool StartsCharacter(std::string_view text, size_t index) {
    size_t leads = 0;
    while (leads < index && IsLeadByte(static_cast<unsigned char>(text[index - 1 - leads])))
        ++leads;
    return leads % 2 == 0;
}

// The first byte c at or after from that is a character of its own, found
// by searching for the byte: c is ASCII, and may also be the second byte of
// a double-byte character. npos when none is.
inline size_t FindAsciiCharacter(std::string_view text, char c, size_t from) {
    for (size_t at = text.find(c, from); at != std::string_view::npos; at = text.find(c, at + 1))
        if (StartsCharacter(text, at)) return at;
    return std::string_view::npos;
}

// Characters in the text, each counted once.
size_t CountCharacters(std::string_view sjis);

// The codes of code page 932 as the platform's conversion reads and writes
// them, taken from it once so that reading the bytes directly agrees with
// converting them exactly: which bytes are characters, the preferred code of
// a character that has two (the one converting it back gives), the character
// of each code and the upper-case form of the letters that have a case.
class ShiftJisCodes {
  public:
    static const ShiftJisCodes& Get();

    // Appends the line's characters to out, each in its preferred code and
    // followed by a backslash when that code ends in the byte 0x5C (the
    // escaping of EscapeBackslashBytes). False when a byte is not Shift-JIS;
    // out then holds part of the line. outside_jis_x0208, when given, is set
    // to whether a character of the line as written lies outside JIS X 0208.
    bool AppendEscaped(std::string_view line, std::string& out,
                       bool* outside_jis_x0208 = nullptr) const;

    // The characters of Shift-JIS text read by AppendEscaped (every code a
    // preferred one). A byte that is no character reads as U+FFFD.
    std::u32string Decode(std::string_view sjis) const;
    // The preferred codes of the characters; nullopt when one has no code.
    std::optional<std::string> Encode(std::u32string_view text) const;
    // The text in Shift-JIS: its preferred codes, or the platform's
    // conversion when a character has none; empty when the text has no
    // Shift-JIS form.
    std::string Bytes(std::u32string_view text) const;

    // The text with every letter that has a case upper-cased, as FoldCase
    // does on characters: two texts are equal without regard to case when
    // their folded bytes are equal.
    std::string Fold(std::string_view sjis) const;

  private:
    ShiftJisCodes();
    static size_t PairIndex(unsigned char lead, unsigned char trail);

    static constexpr uint16_t kNoCode = 0xFFFF;
    // Per single byte: the preferred code, kNoCode when it is no character.
    std::array<uint16_t, 256> single_code_{};
    std::array<char32_t, 256> single_character_{};
    // Per lead byte and second byte (PairIndex): the same.
    std::vector<uint16_t> pair_code_;
    std::vector<char32_t> pair_character_;
    // Per preferred code: its upper-case form.
    std::vector<uint16_t> pair_folded_;
    // Per character of the Basic Multilingual Plane: its preferred code.
    std::vector<uint16_t> code_of_;
};

}  // namespace kora
