#include "translator/shift_jis_codes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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

// Runs of ASCII are copied whole, eight bytes tested at a time: whatever
// ends a run, at any place in a word, is still read as a character.
TEST(ShiftJisCodes, AsciiRunsEndAtAnyByteThatIsNoPlainAscii) {
    const ShiftJisCodes& codes = ShiftJisCodes::Get();
    const std::string so = *Utf8ToShiftJis("ソ");  // 83 5C
    const std::string kana = *Utf8ToShiftJis("かな");
    struct Case {
        std::string tail;
        std::optional<std::string> escaped;
    };
    const std::vector<Case> cases = {
        {"\\", "\\\\"},
        {"\\ab", "\\\\ab"},
        {so, so + "\\"},
        {so + "tail of nine", so + "\\tail of nine"},
        {kana + "0123456789\\", kana + "0123456789\\\\"},
        {"\t\x01\x7F ctl", "\t\x01\x7F ctl"},
        {"\x83", std::nullopt},       // half a character
        {"\x81\x7F!", std::nullopt},  // no second byte of a character
    };
    for (const size_t run : {0, 1, 7, 8, 9, 15, 16, 17, 24}) {
        for (const Case& c : cases) {
            const std::string line = std::string(run, 'x') + c.tail;
            std::string escaped = "kept";
            const bool read = codes.AppendEscaped(line, escaped);
            ASSERT_EQ(read, c.escaped.has_value()) << run << " " << c.tail;
            if (!read) continue;
            EXPECT_EQ(escaped, "kept" + std::string(run, 'x') + *c.escaped) << run;
        }
    }
}

}  // namespace
}  // namespace kora
