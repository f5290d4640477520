/*
 * Copies korac and a fake resource compiler and PRC builder into a temporary prefix laid out like
 * an installation, then adds a small Shift-JIS scenario, its pictures and a project file, and
 * points XDG_DATA_HOME at a test folder. The tests run that copy of korac. paths must list the
 * user folder before the shared one and mark the set in use. build --standalone must name both
 * folders in that order when no set exists, and must run the installed tools once one does. The
 * fake tools log to the file named by KORA_FAKE_TOOL_LOG, set in SetUp and removed in TearDown.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_helpers.h"
#include "platform/shift_jis.h"
#include "platform/tool_files.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_platform.h"

namespace kora::testing {
namespace {

namespace fs = std::filesystem;

// korac and the fake tools laid out as the installed package lays them out
// (PREFIX/bin, PREFIX/lib/kora, PREFIX/share/kora), with a user data folder
// of the test's own.
class InstalledLayoutTest : public ::testing::Test {
  public:
    void SetUp() override {
        fs::create_directories(prefix_ + "bin");
        fs::create_directories(prefix_ + "lib/kora");
        // korac runs from this copy, so it looks for its tools and shared sets relative to
        // PREFIX/bin.
        fs::copy_file(KORA_KORAC, korac_);
        for (const char* tool : {kPilrcFileName, kBuildPrcFileName})
            fs::copy_file(KORA_FAKE_TOOL, prefix_ + "lib/kora/" + tool);
        fs::create_directories(novel_);
        WriteFile(novel_ + "story.txt", *Utf8ToShiftJis(":始まり\r\nこんにちは。\r\n"));
        for (const char* image : {"icon.bmp", "title.bmp", "icon_small.bmp"}) {
            fs::copy_file(std::string(KORA_EXAMPLE_DIR) + "/" + image, novel_ + image);
        }
        // A project in its file form, all in Shift-JIS with each line ending in CR LF. It holds
        // ten text lines from the source path through the small icon, then two check lines.
        WriteFile(
            novel_ + "story.txt.krv",
            *Utf8ToShiftJis(novel_ + "story.txt\r\nstory.prc\r\nABCD\r\n丘の上の家\r\nソラ工房\r\n"
                                     "2026/12/12\r\n丘の上の家\r\nicon.bmp\r\ntitle.bmp\r\n"
                                     "icon_small.bmp\r\n 0 \r\n 0 \r\n"));
        SetEnvironment("KORA_FAKE_TOOL_LOG", root_.Path("tools.log"));
    }
    // SetEnvironment is not scoped, so the variable is removed here to keep it from reaching later
    // tests.
    void TearDown() override { UnsetEnvironment("KORA_FAKE_TOOL_LOG"); }

    ProgramRun Korac(const std::vector<std::string>& arguments) {
        return RunProgram(korac_, arguments);
    }

    TempFolder root_;
    const std::string prefix_ = root_.Path("usr") + "/";
    const std::string data_ = root_.Path("data");
    const std::string korac_ = prefix_ + "bin/korac";
    const std::string novel_ = root_.Path("novel") + "/";
    // Declared after data_, which it reads when the fixture is built.
    EnvironmentGuard data_home_{"XDG_DATA_HOME", data_};
};

TEST_F(InstalledLayoutTest, PathsListsTheUserFolderFirstAndMarksTheSetInUse) {
    fs::create_directories(data_ + "/kora/yokogaki");
    WriteFile(data_ + "/kora/yokogaki/u1.grc", "the user's set");
    fs::create_directories(prefix_ + "share/kora/yokogaki");
    WriteFile(prefix_ + "share/kora/yokogaki/s1.grc", "a shared set");
    WriteFile(prefix_ + "share/kora/yokogaki/s2.grc", "a shared set");

    const ProgramRun run = Korac({"paths"});

    ASSERT_EQ(run.exit_status, 0) << run.errors;
    const std::string& out = run.output;
    // The count reads "file" for one and "files" for two, and only the user folder's set is marked
    // used.
    const size_t user = out.find(data_ + "/kora/yokogaki  (1 *.grc file, used)");
    const size_t shared = out.find(prefix_ + "share/kora/yokogaki  (2 *.grc files)");
    ASSERT_NE(user, std::string::npos) << out;
    ASSERT_NE(shared, std::string::npos) << out;
    EXPECT_LT(user, shared);
    // A kind folder that does not exist is still listed, marked missing.
    EXPECT_NE(out.find(data_ + "/kora/tategaki  (missing)"), std::string::npos) << out;
    EXPECT_NE(out.find("Resource compiler and PRC builder: " + prefix_ + "lib/kora\n"),
              std::string::npos)
        << out;
    // An extra argument to paths is a usage error.
    EXPECT_EQ(Korac({"paths", "extra"}).exit_status, 2);
}

// An installed korac starts the tools from PREFIX/lib/kora; a standalone
// build without any resource set names both folders it looked in, in order.
TEST_F(InstalledLayoutTest, BuildFindsTheInstalledToolsAndNamesTheFoldersOfAMissingSet) {
    const ProgramRun missing = Korac({"build", novel_ + "story.txt.krv", "--standalone"});
    // With no yokogaki set in either folder, the standalone build fails with status 5, naming the
    // user folder and then the shared one.
    EXPECT_EQ(missing.exit_status, 5);
    EXPECT_NE(missing.errors.find(data_ + "/kora/yokogaki, " + prefix_ + "share/kora/yokogaki"),
              std::string::npos)
        << missing.errors;

    fs::create_directories(prefix_ + "share/kora/yokogaki");
    WriteFile(prefix_ + "share/kora/yokogaki/s1.grc", "a shared set");
    // One .grc file in the shared folder is enough for the fake tools to produce story.prc.
    const ProgramRun built = Korac({"build", novel_ + "story.txt.krv", "--standalone"});
    EXPECT_EQ(built.exit_status, 0) << built.errors;
    EXPECT_TRUE(fs::exists(novel_ + "story.prc"));
}

}  // namespace
}  // namespace kora::testing
