#pragma once

#include <string>
#include <vector>

namespace kora::cli {

// `korac lsp`: the language server for the editors, over standard input and
// output, until the editor ends it.
int RunLspCommand(const std::vector<std::string>& arguments);

}  // namespace kora::cli
