/*
 * Splits a tool's output into UTF-8 lines and rewrites a line that points into the generated
 * resource script so that it names what the author wrote. ToolLineForAuthor parses "SCRIPT:N:" and
 * takes line N of the script from ScriptOrigins. It classifies that line by its leading keyword
 * and resource ID, then puts the matching project field, scenario line or picture in front of the
 * message.
 */
#include "compile/tool_output.h"

#include <algorithm>
#include <charconv>

#include "platform/shift_jis.h"

namespace kora {
namespace {

// UTF-8 is tried first, so plain ASCII passes unchanged; bytes that are neither UTF-8 nor
// Shift-JIS are kept as written.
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
        // CR LF is one break. For "a\r\nb" the first line ends at 1, start moves to 2, sees the LF
        // and skips to 3, giving "a" and "b". A break at the very end adds no empty line.
        if (start < output.size() && output[end] == '\r' && output[start] == '\n') ++start;
    }
    return lines;
}

namespace {

// Line n (from 1) of the script, without its line end; empty past its end.
std::string_view ScriptLine(std::string_view script, int n) {
    size_t start = 0;
    // Only LF counts as a break while skipping lines, so a script with lone CRs reads as one line;
    // an n of 1 or less returns the first line.
    for (int line = 1; line < n; ++line) {
        const size_t end = script.find('\n', start);
        if (end == std::string_view::npos) return {};
        start = end + 1;
    }
    const size_t end = std::min(script.find_first_of("\r\n", start), script.size());
    return script.substr(start, end - start);
}

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// The number after "ID " in a script line, or -1.
int32_t ResourceId(std::string_view line) {
    const size_t at = line.find(" ID ");
    if (at == std::string_view::npos) return -1;
    // On a parse failure from_chars leaves id untouched, so "ID" with no digits after it still
    // gives -1.
    int32_t id = -1;
    const char* first = line.data() + at + 4;
    std::from_chars(first, line.data() + line.size(), id);
    return id;
}

// The first double-quoted text of a script line, as UTF-8.
std::string FirstQuoted(std::string_view line) {
    const size_t open = line.find('"');
    if (open == std::string_view::npos) return {};
    const size_t close = line.find('"', open + 1);
    return AsUtf8(
        line.substr(open + 1, close == std::string_view::npos ? close : close - open - 1));
}

}  // namespace

std::string ToolLineForAuthor(const std::string& line, const ScriptOrigins& origins,
                              bool* picture) {
    if (picture) *picture = false;
    const std::string prefix = origins.script_name + ":";
    if (origins.script_name.empty() || line.rfind(prefix, 0) != 0) return line;
    int n = 0;
    const char* digits = line.data() + prefix.size();
    const auto [after, error] = std::from_chars(digits, line.data() + line.size(), n);
    // The digits must be followed at once by a colon. A line ending right after them reads the
    // string's terminating null here and is kept as it is.
    if (error != std::errc() || after == digits || *after != ':') return line;
    std::string rest(after + 1);
    // For "story.txt.RCP:12: error: bad", n is 12 and rest becomes "error: bad".
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);

    const std::string_view text = ScriptLine(origins.script, n);
    const int32_t id = ResourceId(text);
    std::string place;
    if (StartsWith(text, "Title ")) {
        place = origins.project + ": シナリオ名";
    } else if (StartsWith(text, "STRINGTABLE") && id == 4000) {
        place = origins.project + ": シナリオ名・作者名・作成日時・パーム上での名前";
    } else if (StartsWith(text, "STRINGTABLE") && id > 4000 && origins.scene_opening_line) {
        const int32_t opening = origins.scene_opening_line(id - 4000);
        place = opening > 0 ? origins.source + ":" + std::to_string(opening)
                            : origins.source + ": シナリオの終わり";
    } else if (StartsWith(text, "SMALLICONFAMILY")) {
        place = origins.project + ": アイコン(小)";
    } else if (StartsWith(text, "ICONFAMILY")) {
        place = origins.project + ": アイコン(大)";
    } else if (StartsWith(text, "BITMAP") && id == 3000) {
        place = origins.project + ": タイトル画像";
    } else if (StartsWith(text, "BITMAP")) {
        place = origins.source + ": 画像「" + FirstQuoted(text) + "」";
    } else {
        place = origins.source + ": " + kScenarioResourcesPlace;
    }
    if (picture)
        *picture = StartsWith(text, "BITMAP") || StartsWith(text, "ICONFAMILY") ||
                   StartsWith(text, "SMALLICONFAMILY");
    return place + ": " + rest;
}

}  // namespace kora
