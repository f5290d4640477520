/*
 * Holds the scenario language's command table and finds commands in it by name. CommandTable
 * builds its vector once, on its first call. FindCommand keeps two indexes over it, one keyed by
 * characters and one by Shift-JIS bytes, each built on first use from every name of every entry
 * and pointing into that static vector, so the pointers stay valid while the program runs. Lookups
 * upper-case only the ASCII letters of the word, so ASCII names match in any case while Japanese
 * names must match exactly. NearestCommandName compares a word with every name by edit distance to
 * offer a hint.
 */
#include "translator/command_table.h"

#include <algorithm>
#include <unordered_map>

#include "platform/edit_distance.h"
#include "platform/shift_jis.h"
#include "translator/shift_jis_codes.h"

namespace kora {
namespace {

using K = ArgumentKind;

// Upper-cases ASCII letters only: the Japanese names must be written exactly.
std::u32string UpperAscii(std::u32string_view word) {
    // Subtracting 0x20 turns 'a' (0x61) into 'A' (0x41); every character outside a to z,
    // full-width letters included, is kept.
    std::u32string upper(word);
    for (char32_t& c : upper)
        if (c >= U'a' && c <= U'z') c -= 0x20;
    return upper;
}

// The same on Shift-JIS bytes: a letter's byte inside a double-byte
// character stays as it is.
std::string UpperAscii(std::string_view word) {
    std::string upper(word);
    // Steps a whole character at a time: a Shift-JIS trail byte can fall in 0x61 to 0x7A, the
    // range of 'a' to 'z', and changing it would change the double-byte character.
    for (size_t i = 0; i < upper.size(); i += CharacterBytes(upper, i))
        if (upper[i] >= 'a' && upper[i] <= 'z') upper[i] = static_cast<char>(upper[i] - 0x20);
    return upper;
}

// Short builders for the item recipes of the table below: each names the argument an item is read
// from and, for defaults and fixed items, its Shift-JIS text.
ItemRecipe Argument(int32_t n) {
    return {ItemFrom::kArgument, n, {}};
}
ItemRecipe Trimmed(int32_t n) {
    return {ItemFrom::kTrimmed, n, {}};
}
ItemRecipe Label(int32_t n) {
    return {ItemFrom::kLabel, n, {}};
}
ItemRecipe Colour(int32_t n) {
    return {ItemFrom::kColour, n, {}};
}
// An optional argument's default is 1; a picture's is written "1 ".
ItemRecipe Defaulted(int32_t n, const char* text = "1") {
    return {ItemFrom::kDefaulted, n, text};
}
// A fixed item reads no argument, so its argument number is left at 0.
ItemRecipe Fixed(const char* text) {
    return {ItemFrom::kFixed, 0, text};
}

}  // namespace

const std::vector<CommandEntry>& CommandTable() {
    // Built once, on first call, by the language's thread-safe initialisation of local statics.
    // For FLAGDIV, the two written arguments are followed by the fixed item 3, and "3" is also
    // counted as an added argument. Japanese names with digits are listed with both ASCII and
    // full-width digits, since UpperAscii leaves full-width characters alone and neither spelling
    // would match the other.
    static const std::vector<CommandEntry> table = {
        {Command::kChoice2,
         {"CHOICE2", "二択選択肢"},
         "#CHOICE2",
         {K::kText, K::kText, K::kText, K::kLabel, K::kLabel},
         5,
         {Argument(0), Argument(1), Argument(2), Label(3), Label(4)},
         ""},
        {Command::kChoice,
         {"CHOICE", "選択肢"},
         "#CHOICE",
         {K::kText, K::kText, K::kText, K::kText, K::kLabel, K::kLabel, K::kLabel},
         7,
         {Argument(0), Argument(1), Argument(2), Argument(3), Label(4), Label(5), Label(6)},
         ""},
        {Command::kFlagDiv,
         {"FLAGDIV", "フラグ除算"},
         "#FLAGCALC",
         {K::kNumber, K::kNumber},
         2,
         {Argument(0), Argument(1), Fixed("3")},
         "3"},
        {Command::kFlagMlp,
         {"FLAGMLP", "フラグ乗算"},
         "#FLAGCALC",
         {K::kNumber, K::kNumber},
         2,
         {Argument(0), Argument(1), Fixed("2")},
         "2"},
        {Command::kFlagMin,
         {"FLAGMIN", "フラグ減算"},
         "#FLAGCALC",
         {K::kNumber, K::kNumber},
         2,
         {Argument(0), Argument(1), Fixed("1")},
         "1"},
        {Command::kFlagAdd,
         {"FLAGADD", "フラグ加算"},
         "#FLAGCALC",
         {K::kNumber, K::kNumber},
         2,
         {Argument(0), Argument(1), Fixed("0")},
         "0"},
        {Command::kFlagCompare,
         {"FLAGCOMPARE", "フラグ比較"},
         "#FLAGCOMP",
         {K::kNumber, K::kNumber, K::kNumber},
         3,
         {Argument(0), Argument(1), Argument(2)},
         ""},
        {Command::kFlagJump,
         {"FLAGJUMP", "フラグ分岐"},
         "#FLAGJUMP",
         {K::kNumber, K::kNumber, K::kLabel},
         3,
         {Argument(0), Argument(1), Label(2)},
         ""},
        {Command::kJump, {"JUMP", "ジャンプ"}, "#JUMP", {K::kLabel}, 1, {Label(0)}, ""},
        {Command::kPicture,
         {"PICTURE", "画像"},
         "#LOADPICTURE",
         {K::kPicture, K::kNumber},
         1,
         {{ItemFrom::kPicture, 0, {}}, Defaulted(1, "1 ")},
         ""},
        {Command::kSetFlag,
         {"SETFLAG", "フラグ代入"},
         "#FLAGSET",
         {K::kNumber, K::kNumber},
         2,
         {Argument(0), Argument(1)},
         ""},
        {Command::kCls, {"CLS", "文字消去"}, "#CLS", {}, 0, {}, ""},
        {Command::kEnd, {"END", "終了"}, "#END", {}, 0, {}, ""},
        {Command::kErasePaint,
         {"ERASEPAINT", "ペイント消去"},
         "#ERASEPAINT",
         {K::kNumber},
         0,
         {Defaulted(0)},
         ""},
        {Command::kLayer2,
         {"LAYER2", "レイヤー2", "レイヤー２"},
         "#LOADLAYERB",
         {K::kLayer, K::kNumber, K::kNumber, K::kNumber},
         3,
         {{ItemFrom::kLayer, 0, {}}, Trimmed(1), Trimmed(2), Defaulted(3)},
         ""},
        {Command::kLayer1,
         {"LAYER1", "レイヤー1", "レイヤー１"},
         "#LOADLAYERA",
         {K::kLayer, K::kNumber, K::kNumber, K::kNumber},
         3,
         {{ItemFrom::kLayer, 0, {}}, Trimmed(1), Trimmed(2), Defaulted(3)},
         ""},
        {Command::kPaint,
         {"PAINT", "ペイント"},
         "#PAINT",
         {K::kColour, K::kColour, K::kColour, K::kNumber},
         3,
         {Colour(0), Colour(1), Colour(2), Defaulted(3)},
         ""},
        {Command::kEraseLayer2,
         {"ERASELAYER2", "レイヤー2消去", "レイヤー２消去"},
         "#LOADLAYERB",
         {K::kNumber},
         0,
         {Fixed("0"), Fixed("0"), Fixed("0"), Defaulted(0)},
         " 0 0 0"},
        {Command::kEraseLayer1,
         {"ERASELAYER1", "レイヤー1消去", "レイヤー１消去"},
         "#LOADLAYERA",
         {K::kNumber},
         0,
         {Fixed("0"), Fixed("0"), Fixed("0"), Defaulted(0)},
         " 0 0 0"},
        {Command::kRnd,
         {"RND", "乱数"},
         "#RND",
         {K::kNumber, K::kNumber},
         2,
         {Argument(0), Trimmed(1)},
         ""},
        {Command::kGosub, {"GOSUB", "サブルーチン"}, "#GOSUB", {K::kLabel}, 1, {Label(0)}, ""},
        {Command::kReturn, {"RETURN", "復帰"}, "#RETURN", {}, 0, {}, ""},
        {Command::kWaitForTap, {"WAITFORTAP", "入力待ち"}, "#WAITTAP", {}, 0, {}, ""},
        {Command::kJumpInRect,
         {"JUMPINRECT", "範囲内ジャンプ"},
         "#INRECT",
         {K::kNumber, K::kNumber, K::kNumber, K::kNumber, K::kLabel},
         5,
         {Trimmed(0), Trimmed(1), Trimmed(2), Trimmed(3), {ItemFrom::kTrimmedLabel, 4, {}}},
         ""},
    };
    return table;
}

const CommandEntry* FindCommand(std::u32string_view word) {
    static const auto index = [] {
        std::unordered_map<std::u32string, const CommandEntry*> names;
        // emplace keeps the first entry for a name, so if two entries shared a name the earlier
        // one in the table would win; a name that fails to convert is keyed as the empty string.
        for (const CommandEntry& entry : CommandTable())
            for (const std::string& name : entry.Names)
                names.emplace(Utf8ToUnicode(name).value_or(U""), &entry);
        return names;
    }();
    // The table's ASCII names are upper-case, so upper-casing the word is all the case folding a
    // match needs.
    const auto found = index.find(UpperAscii(word));
    return found == index.end() ? nullptr : found->second;
}

const CommandEntry* FindCommand(std::string_view shift_jis_word) {
    static const auto index = [] {
        std::unordered_map<std::string, const CommandEntry*> names;
        for (const CommandEntry& entry : CommandTable())
            for (const std::string& name : entry.Names)
                names.emplace(Utf8ToShiftJis(name).value_or(std::string()), &entry);
        return names;
    }();
    // Upper-cased with the byte-wise UpperAscii, so double-byte characters pass through unchanged.
    const auto found = index.find(UpperAscii(shift_jis_word));
    return found == index.end() ? nullptr : found->second;
}

std::string NearestCommandName(std::u32string_view word) {
    const std::u32string upper = UpperAscii(word);
    std::string best;
    // A name is taken only below this bound, that is at a distance of at most a third of the
    // word's length rounded down: a 4-character word allows 1, while a 2-character word allows 0
    // and needs an exact match.
    size_t best_distance = upper.size() / 3 + 1;
    for (const CommandEntry& entry : CommandTable()) {
        for (const std::string& name : entry.Names) {
            const size_t distance =
                EditDistance<char32_t>(upper, Utf8ToUnicode(name).value_or(U""));
            // Every name is compared, Japanese ones included; the strict comparison keeps the
            // first name met at the smallest distance, in table order, and leaves best empty when
            // nothing is near.
            if (distance < best_distance) {
                best_distance = distance;
                best = name;
            }
        }
    }
    return best;
}

}  // namespace kora
