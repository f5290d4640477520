// Paths printed for pasting into the system's command line.
#include <gtest/gtest.h>

#include <string>

#include "cli/shell_quote.h"

namespace kora::cli {
namespace {

// On Windows a path with a blank, & or ' is wrapped in double quotes. Elsewhere single quotes are
// used, and an apostrophe becomes '\'' to close, escape and reopen the quote. A leading ~ is
// quoted so it is not expanded, and an empty path becomes an empty quoted pair.
TEST(QuotedForShellTest, PathsWithBlanksOrShellCharactersAreQuoted) {
    struct Case {
        std::string path;
        std::string quoted;
    } const cases[] = {
#ifdef _WIN32
        {"C:\\novel\\story.txt.krv", "C:\\novel\\story.txt.krv"},
        {"C:\\マイ 小説\\物語.txt.krv", "\"C:\\マイ 小説\\物語.txt.krv\""},
        {"C:\\a&b\\story.txt.krv", "\"C:\\a&b\\story.txt.krv\""},
        {"C:\\it's\\story.txt.krv", "\"C:\\it's\\story.txt.krv\""},
        {"", "\"\""},
#else
        {"/home/author/novel/story.txt.krv", "/home/author/novel/story.txt.krv"},
        {"/home/author/マイ 小説/物語.txt.krv", "'/home/author/マイ 小説/物語.txt.krv'"},
        {"/tmp/a$b;c", "'/tmp/a$b;c'"},
        {"/tmp/it's", "'/tmp/it'\\''s'"},
        {"~/story.txt.krv", "'~/story.txt.krv'"},
        {"", "''"},
#endif
    };
    for (const Case& c : cases) EXPECT_EQ(QuotedForShell(c.path), c.quoted) << c.path;
}

}  // namespace
}  // namespace kora::cli
