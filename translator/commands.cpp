#include <algorithm>
#include <optional>

#include "translator/argument_split.h"
#include "translator/command_table.h"
#include "translator/scenario_reader.h"

namespace kora {
namespace {

std::string Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string LabelReference(std::string_view label) {
    std::string reference = "zz!\\|[";
    reference += label;
    reference += "]\\w^!z";
    return reference;
}

}  // namespace

ItemBytes ScenarioReader::CommandItems(std::string_view line_without_hash) {
    return CommandItems(SplitCommand(line_without_hash));
}

// One item made from the arguments as they stand (a default is filled in
// apart, as it also adds to the arguments).
std::string ScenarioReader::ItemArguments::Raw(int n) const {
    return IsGrown ? RawArgument(Tail, n) : std::string(Command.Argument(n));
}

void ScenarioReader::ItemArguments::Add(std::string_view more) {
    if (more.empty()) return;
    Tail += more;
    IsGrown = true;
}

std::string ScenarioReader::CommandItem(const ItemRecipe& recipe, const ItemArguments& arguments) {
    if (recipe.From == ItemFrom::kFixed) return recipe.Text;
    const std::string argument = SubstituteDefinitions(arguments.Raw(recipe.Argument));
    switch (recipe.From) {
        case ItemFrom::kArgument:
            return argument;
        case ItemFrom::kTrimmed:
            return Trim(argument);
        case ItemFrom::kLabel:
            return LabelReference(argument);
        case ItemFrom::kTrimmedLabel:
            return LabelReference(Trim(argument));
        case ItemFrom::kColour:
            return Trim(ColourBytes(argument));
        case ItemFrom::kPicture:
            return std::to_string(3000 + RegisterImage(argument, false));
        case ItemFrom::kLayer:
            return std::to_string(3500 + RegisterImage(argument, true));
        case ItemFrom::kDefaulted:
        case ItemFrom::kFixed:
            break;
    }
    return recipe.Text;
}

// The line is Shift-JIS; the blank that ends the command's name is never part
// of a double-byte character.
ScenarioReader::CommandLine ScenarioReader::SplitCommand(std::string_view line_without_hash) {
    CommandLine command;
    const size_t blank = std::min(line_without_hash.find(' '), line_without_hash.size());
    command.Word = line_without_hash.substr(0, blank);
    command.Entry = FindCommand(command.Word);
    if (blank < line_without_hash.size()) {
        command.Tail = line_without_hash.substr(blank + 1);
        command.Tail.push_back(' ');
    }
    command.TailOffset = blank + 2;
    command.Arguments = SplitArguments(command.Tail);
    return command;
}

ItemBytes ScenarioReader::CommandItems(const CommandLine& command) {
    ItemArguments tail{command, command.Tail};
    ItemBytes run;
    const CommandEntry* found = command.Entry;
    if (found != nullptr) {
        // The arguments are read in a fixed order, which shows only in the
        // items of a line whose count is wrong: the first argument as written
        // (unless the command adds arguments of its own); then each left-out
        // optional argument gets its default, which is also added to the
        // arguments, where the count test finds it; then the command's own
        // arguments are added; then the others are read.
        const std::vector<ItemRecipe>& recipes = found->Items;
        std::vector<std::optional<std::string>> items(recipes.size());
        if (found->AddedArguments.empty()) {
            for (size_t i = 0; i < recipes.size(); ++i)
                if (recipes[i].Argument == 0 && recipes[i].From != ItemFrom::kFixed &&
                    recipes[i].From != ItemFrom::kDefaulted)
                    items[i] = CommandItem(recipes[i], tail);
        }
        for (size_t i = 0; i < recipes.size(); ++i) {
            if (recipes[i].From != ItemFrom::kDefaulted) continue;
            items[i] = SubstituteDefinitions(tail.Raw(recipes[i].Argument));
            if (items[i]->empty()) {
                tail.Add("1");
                items[i] = recipes[i].Text;
            }
        }
        tail.Add(found->AddedArguments);
        run.AppendItem(found->Opcode);
        for (size_t i = 0; i < recipes.size(); ++i)
            run.AppendItem(items[i] ? *items[i] : CommandItem(recipes[i], tail));
    }

    // The last argument the items take must be there.
    const int last = run.ItemCount - 2;
    if (last >= 0 && SubstituteDefinitions(tail.Raw(last)).empty())
        ErrorRisen = kWrongArgumentCount;
    if (run.ItemCount == 0) {
        ErrorRisen = kInvalidCommand;
        return ItemBytes{};
    }
    return run;
}

}  // namespace kora
