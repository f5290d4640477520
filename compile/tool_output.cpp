#include "tool_output.h"

#include <algorithm>

#include "shift_jis.h"

namespace kora {
namespace {

std::string AsUtf8(std::string_view line) {
    if (Utf8ToUnicode(line)) return std::string(line);
    if (std::optional<std::string> converted = ShiftJisToUtf8(line)) return *converted;
    return std::string(line);
}

}  // namespace

std::vector<std::string> ToolOutputLines(std::string_view output) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size()) {
        const size_t end = std::min(output.find_first_of("\r\n", start), output.size());
        lines.push_back(AsUtf8(output.substr(start, end - start)));
        start = end + 1;
        if (start < output.size() && output[end] == '\r' && output[start] == '\n') ++start;
    }
    return lines;
}

}  // namespace kora
