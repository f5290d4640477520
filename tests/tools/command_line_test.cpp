// Both tools end to end, as the build pipeline runs them: arguments in,
// files, exit status and standard error out.
#include <gtest/gtest.h>

#include <algorithm>

#include "../support/temp_folder.h"
#include "bmp_writer.h"
#include "fake_script_host.h"
#include "tool_runner.h"

namespace kora::tools_test {
namespace {

namespace fs = std::filesystem;

class ToolsCommandLine : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(root_ / "work"); }

    void Put(const fs::path& relative, const std::string& bytes) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }
    std::vector<std::string> Files(const fs::path& relative) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_ / relative)) {
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    ToolRun Pilrc(const std::string& arguments) {
        return RunIn(root_ / "work", Quote(KORA_PILRC_PATH) + " " + arguments);
    }
    ToolRun BuildPrc(const std::string& arguments) {
        return RunIn(root_ / "work", "SOURCE_DATE_EPOCH=1797110935 " + Quote(KORA_BUILD_PRC_PATH) +
                                         " " + arguments);
    }

    kora::testing::TempFolder temp_;
    const fs::path root_ = fs::path(temp_.Path()).parent_path();
};

TEST_F(ToolsCommandLine, PilrcFindsPicturesFromTheCurrentFolderAndWritesToTheGivenOne) {
    const std::string picture = WriteBmp(MakeImage(2, 1, {0xFF0000, 0x0000FF}));
    Put("work/\xE7\xB5\xB5.bmp", picture);  // 絵.bmp, named in UTF-8 on disk
    Put("pictures/layer.bmp", picture);
    fs::create_directories(root_ / "work/out");
    // The script sits elsewhere and spells the first name in Shift-JIS.
    Put("scripts/story.rcp",
        "BITMAPCOLOR ID 3001 \"\x8A\x47.bmp\" COMPRESS\r\n"
        "BITMAPCOLOR16K ID 3501 \"layer.bmp\" TRANSPARENT 255 0 255\r\n"
        "VERSION 1 \"1.1.7\"\r\n");
    const ToolRun run = Pilrc("-q -L JAPAN -Fj -I ../pictures ../scripts/story.rcp out");
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(Files("work/out"),
              (std::vector<std::string>{"Tbmp0bb9.bin", "Tbmp0dad.bin", "tver0001.bin"}));
    EXPECT_EQ(ToHex(ReadText(root_ / "work/out/Tbmp0bb9.bin")),
              ToHex(Hex("0002 0001 0002 0000 08 02 0000 00 00 0000 7D5F")));
    EXPECT_EQ(ReadText(root_ / "work/out/tver0001.bin"), std::string("1.1.7\0", 6));
}

TEST_F(ToolsCommandLine, PilrcFindsAPictureWhoseNameDiffersOnlyInCase) {
    const std::string picture = WriteBmp(MakeImage(2, 1, {0xFF0000, 0x0000FF}));
    Put("work/Hill.BMP", picture);
    Put("work/story.rcp", "BITMAPCOLOR ID 3001 \"hill.bmp\" COMPRESS\r\n");
    ToolRun run = Pilrc("-q -L JAPAN -Fj story.rcp");
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(Files("work"), (std::vector<std::string>{"Hill.BMP", "Tbmp0bb9.bin", "story.rcp"}));

    fs::remove(root_ / "work/Tbmp0bb9.bin");
    Put("work/HILL.bmp", picture);
    run = Pilrc("-q -L JAPAN -Fj story.rcp");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.errors.find("two files differ from hill.bmp only in case: HILL.bmp and Hill.BMP"),
              std::string::npos)
        << run.errors;
}

TEST_F(ToolsCommandLine, PilrcErrorNamesTheLineAndLeavesNoFileBehind) {
    Put("work/story.rcp",
        "VERSION 1 \"1.1.7\"\r\n"
        "STRINGTABLE ID 4000 \"\" \"1\"\r\n"
        "STRINGTABLE ID 4001 \"\" \"1\" \"unclosed\r\n");
    const ToolRun run = Pilrc("-L JAPAN -Fj story.rcp");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "story.rcp:3: error: string is not closed on its line\n");
    EXPECT_EQ(Files("work"), (std::vector<std::string>{"story.rcp"}));
}

TEST_F(ToolsCommandLine, PilrcRefusesAMissingScriptOrFolder) {
    Put("work/story.rcp", "VERSION 1 \"1\"\r\n");
    EXPECT_EQ(Pilrc("-Fj none.rcp").errors,
              "pilrc: error: cannot open none.rcp: No such file or directory\n");
    const ToolRun run = Pilrc("story.rcp missing");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "pilrc: error: output folder missing does not exist\n");
    EXPECT_EQ(Pilrc("-X story.rcp").errors,
              "pilrc: error: unknown option -X\n"
              "usage: pilrc [-q] [-L LANG]... [-Fj] [-I DIR]... [-o DIR] [--] FILE.rcp [DIR]\n");
}

TEST_F(ToolsCommandLine, BuildPrcIsReproducibleWithSourceDateEpoch) {
    Put("work/code0001.grc", "CODE1...");
    Put("work/tver0001.bin", std::string("1.1.7\0", 6));
    // The name arrives as Shift-JIS bytes and is stored as given.
    const std::string name = "\x83\x54\x83\x93\x83\x76\x83\x8B";
    const ToolRun first =
        BuildPrc("-t appl small.prc " + Quote(name) + " DEMO code0001.grc tver0001.bin");
    ASSERT_EQ(first.exit_status, 0) << first.errors;
    const std::string bytes = ReadText(root_ / "work/small.prc");
    ASSERT_TRUE(
        BuildPrc("small.prc " + Quote(name) + " DEMO tver0001.bin code0001.grc").exit_status == 0);
    EXPECT_EQ(ReadText(root_ / "work/small.prc"), bytes);
    EXPECT_EQ(bytes.substr(0, 9), name + std::string(1, '\0'));
    EXPECT_EQ(ToHex(bytes.substr(36, 8)), "E7 43 6D 17 E7 43 6D 17");
    EXPECT_EQ(bytes.size(), 0x72u);
}

TEST_F(ToolsCommandLine, BuildPrcErrorWritesNothing) {
    Put("work/tver0001.bin", "1");
    Put("work/readme.bin", "1");
    const ToolRun run = BuildPrc("out.prc Name CRID tver0001.bin readme.bin");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors,
              "build-prc: error: readme.bin: cannot tell the resource type and ID from the file "
              "name 'readme.bin' (expected four characters and four hexadecimal digits, as in "
              "tFRM03e8.bin)\n");
    EXPECT_EQ(Files("work"), (std::vector<std::string>{"readme.bin", "tver0001.bin"}));
    EXPECT_EQ(BuildPrc("out.txt Name CRID tver0001.bin").errors,
              "build-prc: error: the output file 'out.txt' must end in .prc\n"
              "usage: build-prc [-t TYPE] OUTPUT.prc NAME CRID FILE...\n");
}

}  // namespace
}  // namespace kora::tools_test
