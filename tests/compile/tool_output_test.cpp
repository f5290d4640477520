#include <gtest/gtest.h>

#include "shift_jis.h"
#include "tool_output.h"

namespace kora::testing {
namespace {

TEST(ToolOutputLines, OneLogLinePerLineWithoutBreaksAndInUtf8) {
    struct Case {
        std::string output;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"no break at the end", {"no break at the end"}},
        {"lf\ncr lf\r\ncr\rlast\n", {"lf", "cr lf", "cr", "last"}},
        {"\n\nafter two empty lines\r\n\r\n", {"", "", "after two empty lines", ""}},
        {"丘.bmp: UTF-8 is kept\n", {"丘.bmp: UTF-8 is kept"}},
        {*Utf8ToShiftJis("丘.bmp: Shift-JIS is converted\r\n"), {"丘.bmp: Shift-JIS is converted"}},
        // Neither UTF-8 nor Shift-JIS: passed on as written.
        {"bad \xff byte\n", {"bad \xff byte"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolOutputLines(c.output), c.lines) << c.output;
    }
}

}  // namespace
}  // namespace kora::testing
