// An edit re-reads only the lines it touched: the document's line starts and
// the Shift-JIS mirror kept across many random edits must equal those made
// afresh from the final text, whichever line endings the edits cut, join or
// put in.

#include <gtest/gtest.h>

#include <random>

#include "lsp/shift_jis_mirror.h"
#include "lsp/text_document.h"
#include "platform/shift_jis.h"

namespace kora::lsp {
namespace {

std::vector<std::string> Lines(const TextDocument& text) {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < text.LineCount(); ++i) lines.emplace_back(text.Line(i));
    return lines;
}

std::vector<std::pair<int32_t, int32_t>> Places(const ShiftJisMirror& mirror) {
    std::vector<std::pair<int32_t, int32_t>> places;
    for (const Diagnostic& d : mirror.Findings()) places.emplace_back(d.Place.Line, d.Place.Column);
    return places;
}

TEST(ShiftJisMirrorTest, EditsKeepTheLinesAndBytesOfTheWholeText) {
    // Pieces with every kind of line ending, Japanese text and a character
    // outside Shift-JIS (€, 😀).
    const std::vector<std::string> pieces = {"",  "a", "丘",           "\n",   "\r",    "\r\n",
                                             "€", "😀", "#JUMP 海\r\n", "\n\n", "本文\r"};
    std::mt19937 random(20261213);
    const auto pick = [&](size_t n) {
        return std::uniform_int_distribution<size_t>(0, n - 1)(random);
    };
    TextDocument text(":丘\r\n本文€\n\r#END");
    ShiftJisMirror mirror(text);
    for (int edit = 0; edit < 3000; ++edit) {
        const auto place = [&] {
            const int32_t line = static_cast<int32_t>(pick(text.LineCount() + 1));
            return Position{line, static_cast<int32_t>(pick(6))};
        };
        Position start = place(), end = place();
        if (end.Line < start.Line || (end.Line == start.Line && end.Character < start.Character))
            std::swap(start, end);
        std::string inserted = pieces[pick(pieces.size())] + pieces[pick(pieces.size())];
        const std::string before = text.Text();
        const LineChange change = text.Replace({start, end}, inserted);
        mirror.Update(text, change);

        const TextDocument fresh(text.Text());
        ASSERT_EQ(Lines(text), Lines(fresh)) << "edit " << edit << " of " << before;
        for (int32_t i = 0; i <= text.LineCount(); ++i)
            ASSERT_EQ(text.LineStart(i), fresh.LineStart(i)) << "edit " << edit;
        const ShiftJisMirror whole(fresh);
        ASSERT_EQ(mirror.Bytes(), whole.Bytes()) << "edit " << edit << " of " << before;
        ASSERT_EQ(Places(mirror), Places(whole))
            << "edit " << edit << " of " << before << " into " << text.Text() << " at "
            << start.Line << ":" << start.Character << "-" << end.Line << ":" << end.Character
            << " with " << inserted;
        // Keep the text small enough to cut and join often.
        if (text.Text().size() > 400) {
            text = TextDocument(":丘\r\n#END");
            mirror = ShiftJisMirror(text);
        }
    }
    // A character Shift-JIS cannot hold stands as "・", one character.
    const TextDocument euro("a€b\n");
    EXPECT_EQ(ShiftJisMirror(euro).Bytes(), *Utf8ToShiftJis("a・b\n"));
}

}  // namespace
}  // namespace kora::lsp
