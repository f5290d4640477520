#include "platform/shift_jis.h"
#include "translator/translator.h"

namespace kora {
namespace {

// An item's text inside its double quotes: a double quote of the story is
// written as \", which the resource compiler reads back as the quote.
// Returns the backslashes added.
size_t AppendQuoteEscaped(std::string_view item, std::string& out) {
    size_t added = 0;
    while (true) {
        const size_t quote = item.find('"');
        if (quote == std::string_view::npos) break;
        out.append(item.substr(0, quote));
        out.append("\\\"");
        ++added;
        item.remove_prefix(quote + 1);
    }
    out.append(item);
    return added;
}

}  // namespace

// Replaces every bracketed name that matches a definition by "[" value "]".
// Each "[" is judged on its own; inserted values are never scanned again.
// Stops growing the text past limit characters. Returns the characters of
// the result, nullopt when nothing was replaced. The brackets are found as
// characters: their bytes also occur as the second byte of double-byte
// characters.
std::optional<size_t> Translator::SubstituteBrackets(std::string& text, size_t limit) const {
    if (define_index_.empty()) return std::nullopt;
    // Most lines hold no "[" character, though the byte may stand in them as
    // the second byte of a double-byte character.
    size_t first_open = text.find('[');
    while (first_open != std::string::npos && !StartsCharacter(text, first_open))
        first_open = text.find('[', first_open + 1);
    if (first_open == std::string::npos) return std::nullopt;
    // Every "[" with the count of characters before it, and every "]".
    struct Open {
        size_t at;
        size_t characters_before;
    };
    std::vector<Open> opens;
    std::vector<size_t> closes;
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); i += CharacterBytes(text, i), ++characters) {
        if (text[i] == '[')
            opens.push_back(Open{i, characters});
        else if (text[i] == ']')
            closes.push_back(i);
    }
    if (opens.empty() || closes.empty()) return std::nullopt;

    // The text between replacements is copied as it stands.
    std::string result;
    bool replaced = false;
    size_t copied = 0;     // bytes of text taken into the result
    size_t taken = 0;      // the characters of those bytes
    size_t in_result = 0;  // the characters of the result
    size_t next_close = 0;
    for (const Open& open : opens) {
        if (open.at < copied) continue;  // inside a replaced name
        while (next_close < closes.size() && closes[next_close] <= open.at) ++next_close;
        if (next_close == closes.size()) break;
        const size_t close = closes[next_close];
        const std::string_view name =
            std::string_view(text).substr(open.at + 1, close - open.at - 1);
        const auto found = define_index_.find(codes_.Fold(name));
        if (found == define_index_.end()) continue;
        const Definition& definition = definitions_[found->second];
        if (!replaced) result.reserve(text.size());
        replaced = true;
        result.append(text, copied, open.at - copied);
        result.push_back('[');
        result += definition.Value;
        result.push_back(']');
        in_result += open.characters_before - taken + definition.Characters + 2;
        taken = open.characters_before + CountCharacters(name) + 2;
        copied = close + 1;
        if (in_result > limit) {  // too long already: stop growing
            text = std::move(result);
            return in_result;
        }
    }
    if (!replaced) return std::nullopt;
    result.append(text, copied);
    in_result += characters - taken;
    text = std::move(result);
    return in_result;
}

// Cuts the line into items of the writing mode's width, counted in
// characters. A character whose code ends in 0x5C and the backslash escaping
// put after it stay together: an item ending between them would end in an
// escape that swallows its quote.
std::vector<Translator::ItemCut> Translator::CutIntoItems(std::string_view line) const {
    const size_t width = settings_.IsVertical ? 40 : 46;
    std::vector<ItemCut> cuts;
    size_t position = 0;
    do {
        size_t count = 0;
        bool pair_open = false;  // the last character taken awaits its escape
        while (position < line.size() && count < width) {
            const size_t bytes = CharacterBytes(line, position);
            if (pair_open)
                pair_open = false;
            else if (line[position + bytes - 1] == '\\' && position + bytes < line.size() &&
                     line[position + bytes] == '\\')
                pair_open = true;
            position += bytes;
            ++count;
        }
        if (pair_open && position < line.size()) {
            ++position;
            ++count;
        }
        cuts.push_back(ItemCut{position, count});
    } while (position < line.size());
    return cuts;
}

ItemBytes Translator::TextItems(std::string_view line, const std::vector<ItemCut>& cuts,
                                size_t first, size_t last) const {
    ItemBytes run;
    size_t start = first == 0 ? 0 : cuts[first - 1].End;
    run.Text.reserve(cuts[last - 1].End - start + 4 * (last - first));
    for (size_t i = first; i < last; ++i) {
        run.Text.push_back('"');
        const size_t added = AppendQuoteEscaped(line.substr(start, cuts[i].End - start), run.Text);
        run.Text.append("\" ");
        run.Characters += cuts[i].Characters + added + 3;
        ++run.ItemCount;
        start = cuts[i].End;
    }
    if (const auto characters = SubstituteBrackets(run.Text, kLineCharacterLimit))
        run.Characters = *characters;
    return run;
}

ItemRun Translator::TranslateTextLine(std::u32string_view line) const {
    const std::string bytes = Bytes(line);
    const std::vector<ItemCut> cuts = CutIntoItems(bytes);
    const ItemBytes run = TextItems(bytes, cuts, 0, cuts.size());
    return ItemRun{Characters(run.Text), run.ItemCount};
}

// A line of more items than a scene holds continues in scenes split off
// automatically, as a long scene of many lines does.
void Translator::AddTextLine(std::string_view line, int32_t line_number) {
    const std::vector<ItemCut> cuts = CutIntoItems(line);
    size_t characters = 0;
    for (size_t first = 0; first < cuts.size(); first += kSceneItemLimit) {
        const size_t last = std::min(cuts.size(), first + static_cast<size_t>(kSceneItemLimit));
        const ItemBytes run = TextItems(line, cuts, first, last);
        characters += run.Characters;
        if (characters > kLineCharacterLimit) {
            ErrorRisen = kLineTooLong;
            AddFinding(FindingId::kLineTooLong, {line_number, 0, 0});
            return;
        }
        AddRunToScene(run, line_number);
    }
}

}  // namespace kora
