#include "translator/shift_jis_codes.h"

#include <gtest/gtest.h>

#include "platform/shift_jis.h"
#include "translator/escaping.h"
#include "translator/text_case.h"

namespace kora {
namespace {

// Every code of one and two bytes, read directly, as converting it to
// characters and back (and escaping) reads it: accepted alike, the same
// preferred code, the same character, the same case folding.
TEST(ShiftJisCodes, ReadEveryCodeAsTheConversionDoes) {
    const ShiftJisCodes& codes = ShiftJisCodes::Get();
    int accepted = 0;
    for (int first = 1; first < 256; ++first) {
        for (int second = -1; second < 256; ++second) {
            std::string code(1, static_cast<char>(first));
            if (second >= 0) {
                if (!IsLeadByte(static_cast<unsigned char>(first))) break;
                code.push_back(static_cast<char>(second));
            }
            const auto characters = ShiftJisToUnicode(code);
            std::string read;
            const bool is_read = codes.AppendEscaped(code, read);
            ASSERT_EQ(is_read, characters.has_value()) << first << " " << second;
            if (!is_read) continue;
            ++accepted;
            const std::string preferred = UnicodeToShiftJis(*characters).value();
            EXPECT_EQ(read, *UnicodeToShiftJis(EscapeBackslashBytes(*characters)))
                << first << " " << second;
            EXPECT_EQ(codes.Decode(preferred), *characters);
            EXPECT_EQ(codes.Encode(*characters), preferred);
            EXPECT_EQ(codes.Fold(preferred), *UnicodeToShiftJis(FoldCase(*characters)))
                << first << " " << second;
        }
    }
    EXPECT_GT(accepted, 7000);
}

TEST(ShiftJisCodes, BracketAndBackslashBytesInsideCharactersAreNotCharacters) {
    const ShiftJisCodes& codes = ShiftJisCodes::Get();
    // ソ is 83 5C, ゼ 83 5B, ］ 81 6E; "a" inside ａ (82 81) is no letter either.
    const std::string text = *Utf8ToShiftJis("ソゼ［a]ａ\\");
    EXPECT_EQ(CountCharacters(text), 7u);
    std::string escaped;
    ASSERT_TRUE(codes.AppendEscaped(text, escaped));
    EXPECT_EQ(escaped, *Utf8ToShiftJis("ソ\\ゼ［a]ａ\\\\"));
    EXPECT_EQ(codes.Fold(text), *Utf8ToShiftJis("ソゼ［A]Ａ\\"));
    // A lead byte at the end of the line is half a character.
    EXPECT_FALSE(codes.AppendEscaped("ab\x83", escaped));
}

}  // namespace
}  // namespace kora
