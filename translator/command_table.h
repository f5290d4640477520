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

// One command of the scenario language: every name it is written with (the
// first is the ASCII one, letters read without regard to case; the Japanese
// names must be written exactly), the opcode the player reads, its arguments,
// and how many of them the author must give (the rest have a default).
struct CommandEntry {
    Command Id;
    std::vector<std::string> Names;  // UTF-8
    std::string Opcode;
    std::vector<ArgumentKind> Arguments;
    int32_t Required = 0;
};

// Every command, in the order the language lists them.
const std::vector<CommandEntry>& CommandTable();

// The command a word after "#" names, or nullptr: the word as characters, or
// as Shift-JIS bytes.
const CommandEntry* FindCommand(std::u32string_view word);
const CommandEntry* FindCommand(std::string_view shift_jis_word);

// Every name of every command, UTF-8, without the "#".
std::vector<std::string> AllCommandNames();

// The ASCII command name nearest to a mistyped word, for a hint; empty when
// nothing is near.
std::string NearestCommandName(std::u32string_view word);

}  // namespace kora
