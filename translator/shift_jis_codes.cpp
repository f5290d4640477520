#include "translator/shift_jis_codes.h"

#include <cstring>

#include "platform/shift_jis.h"
#include "translator/text_case.h"

namespace kora {
namespace {

constexpr int kFirstTrail = 0x40;
constexpr int kLastTrail = 0xFC;

size_t LeadIndex(unsigned char lead) {
    return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
}

constexpr size_t kLeadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);

void AppendCode(uint16_t code, std::string& out) {
    if (code >= 0x100) out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
}

uint16_t CodeOf(std::string_view bytes) {
    if (bytes.size() == 1) return static_cast<unsigned char>(bytes[0]);
    return static_cast<uint16_t>((static_cast<unsigned char>(bytes[0]) << 8) |
                                 static_cast<unsigned char>(bytes[1]));
}

// The characters of the double-byte codes lead + trail for trail in [first,
// last), found by converting the whole run at once and halving a run that
// holds a code the conversion refuses. U+FFFFFFFF marks a refused code.
void DecodeRun(unsigned char lead, int first, int last, char32_t* characters) {
    std::string codes;
    for (int trail = first; trail < last; ++trail) {
        codes.push_back(static_cast<char>(lead));
        codes.push_back(static_cast<char>(trail));
    }
    const auto decoded = ShiftJisToUnicode(codes);
    if (decoded && decoded->size() == static_cast<size_t>(last - first)) {
        for (int trail = first; trail < last; ++trail)
            characters[trail - first] = (*decoded)[trail - first];
        return;
    }
    if (last - first == 1) {
        characters[0] = 0xFFFFFFFF;
        return;
    }
    const int middle = first + (last - first) / 2;
    DecodeRun(lead, first, middle, characters);
    DecodeRun(lead, middle, last, characters + (middle - first));
}

// The end of the run of ASCII bytes other than the backslash that starts at
// read: such bytes are their own preferred codes and need no escape. Eight
// bytes are tested at a time while none of them ends the run.
const unsigned char* PlainAsciiRunEnd(const unsigned char* read, const unsigned char* end) {
    constexpr uint64_t kOnes = 0x0101010101010101;
    constexpr uint64_t kHighBits = 0x8080808080808080;
    constexpr uint64_t kBackslashes = 0x5C * kOnes;
    while (end - read >= 8) {
        uint64_t word;
        std::memcpy(&word, read, sizeof word);
        // A byte of the word is 0x5C exactly when that byte of x is zero.
        const uint64_t x = word ^ kBackslashes;
        if ((((x - kOnes) & ~x) | word) & kHighBits) break;
        read += 8;
    }
    while (read < end && *read < 0x80 && *read != 0x5C) ++read;
    return read;
}

}  // namespace

size_t CountCharacters(std::string_view sjis) {
    size_t count = 0;
    for (size_t i = 0; i < sjis.size(); i += CharacterBytes(sjis, i)) ++count;
    return count;
}

size_t ShiftJisCodes::PairIndex(unsigned char lead, unsigned char trail) {
    return LeadIndex(lead) * 256 + trail;
}

const ShiftJisCodes& ShiftJisCodes::Get() {
    static const ShiftJisCodes codes;
    return codes;
}

ShiftJisCodes::ShiftJisCodes()
    : pair_code_(kLeadCount * 256, kNoCode),
      pair_character_(kLeadCount * 256, 0),
      pair_folded_(kLeadCount * 256, kNoCode),
      code_of_(0x10000, kNoCode) {
    single_code_.fill(kNoCode);
    for (int byte = 0; byte < 256; ++byte) {
        if (IsLeadByte(static_cast<unsigned char>(byte))) continue;
        const auto decoded = ShiftJisToUnicode(std::string(1, static_cast<char>(byte)));
        if (!decoded || decoded->size() != 1) continue;
        const auto encoded = UnicodeToShiftJis(*decoded);
        if (!encoded || encoded->empty() || encoded->size() > 2) continue;
        single_code_[byte] = CodeOf(*encoded);
        single_character_[byte] = (*decoded)[0];
        if ((*decoded)[0] < 0x10000) code_of_[(*decoded)[0]] = single_code_[byte];
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
        const auto lead_byte = static_cast<unsigned char>(lead);
        char32_t row[kLastTrail + 1 - kFirstTrail];
        DecodeRun(lead_byte, kFirstTrail, kLastTrail + 1, row);
        std::u32string characters;
        for (char32_t c : row)
            if (c != 0xFFFFFFFF) characters.push_back(c);
        // Every character of a row has a double-byte preferred code, so the
        // row converts back at once; otherwise character by character.
        const auto encoded = UnicodeToShiftJis(characters);
        const bool whole_row = encoded && encoded->size() == 2 * characters.size();
        size_t k = 0;
        for (int trail = kFirstTrail; trail <= kLastTrail; ++trail) {
            const char32_t c = row[trail - kFirstTrail];
            if (c == 0xFFFFFFFF) continue;
            std::optional<std::string> back;
            if (whole_row)
                back = encoded->substr(2 * k, 2);
            else
                back = UnicodeToShiftJis(std::u32string(1, c));
            ++k;
            if (!back || back->empty() || back->size() > 2) continue;
            const size_t index = PairIndex(lead_byte, static_cast<unsigned char>(trail));
            pair_code_[index] = CodeOf(*back);
            pair_character_[index] = c;
            if (c < 0x10000) code_of_[c] = pair_code_[index];
        }
    }
    for (size_t index = 0; index < pair_code_.size(); ++index) {
        if (pair_code_[index] == kNoCode) continue;
        const char32_t c = pair_character_[index];
        const char32_t folded = FoldCase(c);
        uint16_t code = pair_code_[index];
        if (folded != c && folded < 0x10000 && code_of_[folded] != kNoCode) code = code_of_[folded];
        pair_folded_[index] = code;
    }
}

bool ShiftJisCodes::AppendEscaped(std::string_view line, std::string& out,
                                  bool* outside_jis_x0208) const {
    // A character's preferred code and its escape take at most three bytes
    // for every byte it was written with.
    const size_t before = out.size();
    out.resize(before + 3 * line.size());
    char* write = out.data() + before;
    const auto* read = reinterpret_cast<const unsigned char*>(line.data());
    const auto* const end = read + line.size();
    bool outside = false;
    while (read < end) {
        const unsigned char byte = *read;
        if (byte < 0x80) {  // ASCII is its own preferred code
            const unsigned char* const run_end = PlainAsciiRunEnd(read, end);
            if (run_end == read) {  // the backslash, escaped
                *write++ = '\\';
                *write++ = '\\';
                ++read;
                continue;
            }
            std::memcpy(write, read, static_cast<size_t>(run_end - read));
            write += run_end - read;
            read = run_end;
            continue;
        }
        uint16_t code;
        if (IsLeadByte(byte)) {
            if (read + 1 >= end) return false;
            // Lead bytes 0x85 to 0x88 and from 0xED are rare: one test of
            // the byte passes over the others.
            if (byte >= 0xED || (byte >= 0x85 && byte <= 0x88)) [[unlikely]]
                outside = outside || IsOutsideJisX0208(byte, read[1]);
            code = pair_code_[PairIndex(byte, read[1])];
            read += 2;
        } else {
            code = single_code_[byte];
            ++read;
        }
        if (code == kNoCode) return false;
        if (code >= 0x100) *write++ = static_cast<char>(code >> 8);
        *write++ = static_cast<char>(code & 0xFF);
        if ((code & 0xFF) == 0x5C) *write++ = '\\';
    }
    out.resize(static_cast<size_t>(write - out.data()));
    if (outside_jis_x0208 != nullptr) *outside_jis_x0208 = outside;
    return true;
}

std::u32string ShiftJisCodes::Decode(std::string_view sjis) const {
    // At most one character a byte; written in place, then cut to length.
    std::u32string text(sjis.size(), U'\0');
    size_t length = 0;
    for (size_t i = 0; i < sjis.size();) {
        const auto byte = static_cast<unsigned char>(sjis[i]);
        if (CharacterBytes(sjis, i) == 2) {
            const size_t index = PairIndex(byte, static_cast<unsigned char>(sjis[i + 1]));
            text[length++] = pair_code_[index] == kNoCode ? U'\uFFFD' : pair_character_[index];
            i += 2;
        } else {
            text[length++] = single_code_[byte] == kNoCode ? U'\uFFFD' : single_character_[byte];
            ++i;
        }
    }
    text.resize(length);
    return text;
}

std::optional<std::string> ShiftJisCodes::Encode(std::u32string_view text) const {
    std::string out;
    out.reserve(text.size() * 2);
    for (char32_t c : text) {
        if (c >= 0x10000 || code_of_[c] == kNoCode) return std::nullopt;
        AppendCode(code_of_[c], out);
    }
    return out;
}

std::string ShiftJisCodes::Bytes(std::u32string_view text) const {
    auto bytes = Encode(text);
    if (!bytes) bytes = UnicodeToShiftJis(text);
    return bytes.value_or(std::string());
}

std::string ShiftJisCodes::Fold(std::string_view sjis) const {
    std::string folded(sjis);
    for (size_t i = 0; i < folded.size();) {
        const auto byte = static_cast<unsigned char>(folded[i]);
        if (CharacterBytes(folded, i) == 2) {
            const uint16_t code =
                pair_folded_[PairIndex(byte, static_cast<unsigned char>(folded[i + 1]))];
            if (code != kNoCode && code >= 0x100) {
                folded[i] = static_cast<char>(code >> 8);
                folded[i + 1] = static_cast<char>(code & 0xFF);
            }
            i += 2;
        } else {
            if (byte >= 'a' && byte <= 'z') folded[i] = static_cast<char>(byte - 0x20);
            ++i;
        }
    }
    return folded;
}

}  // namespace kora
