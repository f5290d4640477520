// korac's option reading: values, flags, the one file, and the usage errors,
// with a hint when an unknown option is close to a known one.

#include "cli/command_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kora::cli {
namespace {

TEST(NearestOptionNamesTest, SuggestsOnlyNamesCloseToTheUnknownOne) {
    const std::vector<std::string> known = {"--scenario-name", "--palm-name", "--author",
                                            "--date",          "--vertical",  "-o"};
    struct Case {
        const char* unknown;
        std::vector<std::string> nearest;
    };
    const Case cases[] = {
        {"--autor", {"--author"}},                       // a letter left out
        {"--vertcial", {"--vertical"}},                  // two letters swapped
        {"--name", {"--scenario-name", "--palm-name"}},  // part of two names
        {"--dat", {"--date"}},                           // short: one slip
        {"--bogus", {}},                                 // nothing near
        {"-x", {}},                                      // too short to guess
        {"--output", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearestOptionNames(c.unknown, known), c.nearest) << c.unknown;
}

TEST(CommandOptionsTest, ReadsValuesFlagsAndTheFileOrSaysWhatIsWrong) {
    struct Case {
        std::vector<std::string> arguments;
        bool ok;
        const char* error;  // what korac prints on standard error
    };
    const Case cases[] = {
        {{"--author", "A", "story.txt", "--vertical", "--from", "丘"}, true, ""},
        {{"story.txt", "--autor", "A"},
         false,
         "korac: unknown option --autor, did you mean --author? (see korac --help)\n"},
        {{"story.txt", "--bogus"}, false, "korac: unknown option --bogus (see korac --help)\n"},
        {{"story.txt", "--author"},
         false,
         "korac: option --author needs a value (see korac --help)\n"},
        {{"a.txt", "b.txt"}, false, "korac: more than one source file given (see korac --help)\n"},
        {{"--vertical"}, false, "korac: no source file given (see korac --help)\n"},
        {{"-"}, true, ""},  // a lone dash is a file name
    };
    for (const Case& c : cases) {
        std::string author, file;
        std::optional<std::string> from;
        bool vertical = false;
        ::testing::internal::CaptureStderr();
        const bool ok = CommandOptions("source file")
                            .Value("--author", author)
                            .Value("--from", from)
                            .Flag("--vertical", vertical)
                            .Parse(c.arguments, file);
        const std::string error = ::testing::internal::GetCapturedStderr();
        const std::string first = c.arguments.front();
        EXPECT_EQ(ok, c.ok) << first;
        EXPECT_EQ(error, c.error) << first;
        if (c.ok && first == "--author") {
            EXPECT_EQ(author, "A");
            EXPECT_EQ(file, "story.txt");
            EXPECT_TRUE(vertical);
            EXPECT_EQ(from, std::optional<std::string>("丘"));
        }
    }
}

}  // namespace
}  // namespace kora::cli
