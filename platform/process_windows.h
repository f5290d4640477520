#pragma once

#include <string>
#include <vector>

namespace kora {

// The Windows command line that hands `arguments` (the first is the name the
// program sees) to a program whose C run-time splits it again: an argument
// holding a blank, a tab or a double quote, or an empty one, is quoted, and
// backslashes are doubled only where a double quote follows them.
std::wstring WindowsCommandLine(const std::vector<std::string>& arguments);

}  // namespace kora
