/*
 * Checks how the compile tells an earlier build of its own from any other file at the output path:
 * HeaderMatches compares a Palm database header with a BuildIdentity's name bytes, type and
 * creator, and IsEarlierBuild reads that header from a file. Header builds the 78-byte headers the
 * cases are made from.
 */
#include "compile/own_build.h"

#include <gtest/gtest.h>

#include "platform/file_helpers.h"
#include "tests/support/temp_folder.h"

namespace kora::testing {
namespace {

// A Palm database header: the zero-padded name, the type at byte 60, the
// creator at byte 64, zeros elsewhere up to the 78 bytes of the header.
std::string Header(const std::string& name, const std::string& type, const std::string& creator) {
    std::string header(78, '\0');
    header.replace(0, name.size(), name);
    header.replace(60, 4, type);
    header.replace(64, 4, creator);
    return header;
}

TEST(OwnBuildTest, OnlyTheSameNameTypeAndCreatorIsAnEarlierBuild) {
    const BuildIdentity story{"\x8b\x75\x82\xcc\x89\xc6", "krLt", "ABCD"};  // 丘の家
    struct Case {
        const char* name;
        std::string header;
        bool matches;
    };
    const Case cases[] = {
        {"same build", Header(story.name_bytes, "krLt", "ABCD"), true},
        {"same build, more after the header", Header(story.name_bytes, "krLt", "ABCD") + "data",
         true},
        {"other creator", Header(story.name_bytes, "krLt", "ABCE"), false},
        {"other type", Header(story.name_bytes, "appl", "ABCD"), false},
        {"other name", Header("\x8b\x75", "krLt", "ABCD"), false},
        {"name only begins the same", Header(story.name_bytes + "2", "krLt", "ABCD"), false},
        {"cut short", Header(story.name_bytes, "krLt", "ABCD").substr(0, 70), false},
        {"not a database", "PRC y1.grc Tbmp0001.bin", false},
        {"no terminating zero", Header(std::string(32, 'A'), "krLt", "ABCD"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(HeaderMatches(c.header, story), c.matches) << c.name;
}

TEST(OwnBuildTest, ReadsTheHeaderOfTheFile) {
    TempFolder folder;
    const std::string prc = folder.Path("story.prc");
    const BuildIdentity story{"story", "appl", "ABCD"};
    // 5000 bytes follow the header, so only the header's bytes decide.
    ASSERT_TRUE(WriteFileReplacing(prc, Header("story", "appl", "ABCD") + std::string(5000, 'x')));
    EXPECT_TRUE(IsEarlierBuild(prc, story));
    EXPECT_FALSE(IsEarlierBuild(folder.Path("missing.prc"), story));
    // An empty name gives the temporary folder itself, which is not a build.
    EXPECT_FALSE(IsEarlierBuild(folder.Path(""), story));  // a folder
}

}  // namespace
}  // namespace kora::testing
