#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kora {

enum class Command {
    kChoice2,
    kChoice,
    kFlagDiv,
    kFlagMlp,
    kFlagMin,
    kFlagAdd,
    kFlagCompare,
    kFlagJump,
    kJump,
    kPicture,
    kSetFlag,
    kCls,
    kEnd,
    kErasePaint,
    kLayer2,
    kLayer1,
    kPaint,
    kEraseLayer2,
    kEraseLayer1,
    kRnd,
    kGosub,
    kReturn,
    kWaitForTap,
    kJumpInRect,
};

// What an argument of a command holds, which the checks read.
enum class ArgumentKind { kText, kLabel, kPicture, kLayer, kColour, kNumber };

// How one item of a command's translation, after its opcode, is made.
enum class ItemFrom {
    kArgument,      // the argument as written
    kTrimmed,       // the argument without the blanks around it
    kLabel,         // a reference to the scene the argument labels
    kTrimmedLabel,  // the same, the blanks around the label dropped
    kColour,        // the argument read as a colour, in decimal
    kPicture,       // the resource ID of the picture the argument names
    kLayer,         // the resource ID of the layer picture the argument names
    kDefaulted,     // the argument, or Text when it is left out
    kFixed,         // Text itself
};

struct ItemRecipe {
    ItemFrom From;
    int32_t Argument = 0;
    std::string Text;  // Shift-JIS (ASCII throughout)
};

// One command of the scenario language: every name it is written with (the
// first is the ASCII one, letters read without regard to case; the Japanese
// names must be written exactly), the opcode the player reads, its arguments,
// how many of them the author must give (the rest have a default), and the
// items that follow the opcode in the script.
struct CommandEntry {
    Command Id;
    std::vector<std::string> Names;  // UTF-8
    std::string Opcode;
    std::vector<ArgumentKind> Arguments;
    int32_t Required = 0;
    std::vector<ItemRecipe> Items;
    // Added to the written arguments before they are counted, for the items
    // the command adds itself (a default also adds its own).
    std::string AddedArguments;
};

// Every command, in the order the language lists them.
const std::vector<CommandEntry>& CommandTable();

// The command a word after "#" names, or nullptr: the word as characters, or
// as Shift-JIS bytes.
const CommandEntry* FindCommand(std::u32string_view word);
const CommandEntry* FindCommand(std::string_view shift_jis_word);

// The ASCII command name nearest to a mistyped word, for a hint; empty when
// nothing is near.
std::string NearestCommandName(std::u32string_view word);

}  // namespace kora
