#pragma once

#include <string>

#include "translator/command_table.h"

namespace kora::lsp {

// A command's entry in the reference, in Japanese: how it is written
// ("#JUMP ラベル") and what it does, in one line.
struct CommandHelp {
    std::string Usage;
    std::string Description;
};

const CommandHelp& HelpFor(Command command);

// The arguments the author must write, as a snippet with a place for each
// ("${1:ラベル}"), after the command's name and a blank; empty without any.
std::string ArgumentSnippet(const CommandEntry& entry);

}  // namespace kora::lsp
