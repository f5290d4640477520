#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kora {

// A tool's output as lines for the translation log, each without its line
// break. A line ends at CR LF, at a CR alone or at an LF alone; text after
// the last break is a line too. Lines come out as UTF-8: a line that already
// is UTF-8 is kept, one in Shift-JIS (the outside tools on Windows write
// their code page) is converted, and any other is passed on as written.
std::vector<std::string> ToolOutputLines(std::string_view output);

}  // namespace kora
