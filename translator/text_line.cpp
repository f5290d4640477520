#include "platform/shift_jis.h"
#include "translator/scenario_reader.h"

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
// characters is the count of the text's characters. Stops growing the text
// past limit characters. Returns the characters of the result, nullopt when
// nothing was replaced.
std::optional<size_t> ScenarioReader::SubstituteBrackets(std::string& text, size_t characters,
                                                         size_t limit) const {
    if (define_index_.empty()) return std::nullopt;
    const std::string_view source = text;
    size_t open = FindAsciiCharacter(source, '[', 0);
    if (open == std::string_view::npos) return std::nullopt;
    size_t close = FindAsciiCharacter(source, ']', open + 1);

    // The text between replacements is copied as it stands. The result's
    // characters are the text's, plus what each value brings, less the name
    // it replaces. Its bytes bound its characters, which are counted only
    // once the bytes pass the limit.
    std::string result;
    bool replaced = false;
    size_t copied = 0;  // bytes of text taken into the result
    size_t in_result = characters;
    size_t counted_bytes = 0;       // bytes of the result whose characters are counted
    size_t counted_characters = 0;  // those characters
    while (open != std::string_view::npos && close != std::string_view::npos) {
        if (close < open) {
            close = FindAsciiCharacter(source, ']', open + 1);
            continue;
        }
        const std::string_view name = source.substr(open + 1, close - open - 1);
        const auto found = FindDefinition(name);
        if (found == define_index_.end()) {
            open = FindAsciiCharacter(source, '[', open + 1);
            continue;
        }
        const Definition& definition = definitions_[found->second];
        if (!replaced) result.reserve(text.size() + text.size() / 2);
        replaced = true;
        result.append(source.substr(copied, open - copied));
        result.push_back('[');
        result += definition.Value;
        result.push_back(']');
        in_result = in_result + definition.Characters - CountCharacters(name);
        copied = close + 1;
        if (result.size() > limit) {
            counted_characters += CountCharacters(std::string_view(result).substr(counted_bytes));
            counted_bytes = result.size();
            if (counted_characters > limit) {  // too long already: stop growing
                text = std::move(result);
                return counted_characters;
            }
        }
        // A "[" inside the replaced name opens nothing.
        open = FindAsciiCharacter(source, '[', copied);
    }
    if (!replaced) return std::nullopt;
    result.append(source.substr(copied));
    text = std::move(result);
    return in_result;
}

// Cuts the line into items of the writing mode's width, counted in
// characters. A character whose code ends in 0x5C and the backslash escaping
// put after it stay together: an item ending between them would end in an
// escape that swallows its quote.
std::vector<ScenarioReader::ItemCut> ScenarioReader::CutIntoItems(std::string_view line) const {
    const size_t width = options_.IsVertical ? 40 : 46;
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

ItemBytes ScenarioReader::TextItems(std::string_view line, const std::vector<ItemCut>& cuts,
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
    if (const auto characters = SubstituteBrackets(run.Text, run.Characters, kLineCharacterLimit))
        run.Characters = *characters;
    return run;
}

ItemBytes ScenarioReader::TextLineItems(std::string_view line) const {
    const std::vector<ItemCut> cuts = CutIntoItems(line);
    return TextItems(line, cuts, 0, cuts.size());
}

// A line of more items than a scene holds continues in scenes split off
// automatically, as a long scene of many lines does.
void ScenarioReader::AddTextLine(std::string_view line, int32_t line_number) {
    const std::vector<ItemCut> cuts = CutIntoItems(line);
    size_t characters = 0;
    for (size_t first = 0; first < cuts.size(); first += kSceneItemLimit) {
        const size_t last = std::min(cuts.size(), first + static_cast<size_t>(kSceneItemLimit));
        const ItemBytes run = TextItems(line, cuts, first, last);
        characters += run.Characters;
        if (characters > kLineCharacterLimit) {
            Fault(FindingId::kLineTooLong, {line_number, 0, 0});
            return;
        }
        AddRunToScene(run, line_number);
    }
}

}  // namespace kora
