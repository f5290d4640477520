// Both tools end to end, as the build pipeline runs them: arguments in,
// files, exit status and standard error out.
#include <gtest/gtest.h>

#include "platform/program_arguments.h"
#include "tests/support/bmp_writer.h"
#include "tests/tools/fake_script_host.h"
#include "tests/tools/tool_runner.h"

namespace kora::tools_test {
namespace {

using kora::testing::MakeImage;
using kora::testing::WriteBmp;

namespace fs = std::filesystem;
using testing::PathFromUtf8;
using testing::ReadFile;
using testing::SetEnvironment;
using testing::TempFolder;
using testing::UnsetEnvironment;
using testing::WriteFile;

// Each test gets its own temporary folder, with a "work" subfolder as the default current folder
// for both tools.
class ToolsCommandLine : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directories(Native("work")); }

    // A path below the test's folder, written with "/" and in UTF-8.
    std::string At(const std::string& relative) const { return temp_.Path(relative); }
    fs::path Native(const std::string& relative) const { return PathFromUtf8(At(relative)); }
    void Put(const std::string& relative, const std::string& bytes) {
        fs::create_directories(Native(relative).parent_path());
        WriteFile(At(relative), bytes);
    }
    std::vector<std::string> Files(const std::string& relative) const {
        return FileNames(At(relative));
    }
    ToolRun Pilrc(const std::vector<std::string>& arguments, const std::string& folder = "work") {
        return RunIn(At(folder), KORA_PILRC_PATH, arguments);
    }
    ToolRun BuildPrc(const std::vector<std::string>& arguments,
                     const std::string& folder = "work") {
        // The variable is set only for the duration of the build-prc run and removed afterwards,
        // so it cannot reach pilrc runs or later tests.
        SetEnvironment("SOURCE_DATE_EPOCH", "1797110935");
        ToolRun run = RunIn(At(folder), KORA_BUILD_PRC_PATH, arguments);
        UnsetEnvironment("SOURCE_DATE_EPOCH");
        return run;
    }

    TempFolder temp_;
};

TEST_F(ToolsCommandLine, PilrcFindsPicturesFromTheCurrentFolderAndWritesToTheGivenOne) {
    const std::string picture = WriteBmp(MakeImage(2, 1, {0xFF0000, 0x0000FF}));
    Put("work/\xE7\xB5\xB5.bmp", picture);  // 絵.bmp, named in UTF-8 on disk
    Put("pictures/layer.bmp", picture);
    fs::create_directories(Native("work/out"));
    // The script sits elsewhere and spells the first name in Shift-JIS.
    Put("scripts/story.rcp",
        "BITMAPCOLOR ID 3001 \"\x8A\x47.bmp\" COMPRESS\r\n"
        "BITMAPCOLOR16K ID 3501 \"layer.bmp\" TRANSPARENT 255 0 255\r\n"
        "VERSION 1 \"1.1.7\"\r\n");
    const ToolRun run =
        Pilrc({"-q", "-L", "JAPAN", "-Fj", "-I", "../pictures", "../scripts/story.rcp", "out"});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(Files("work/out"),
              (std::vector<std::string>{"Tbmp0bb9.bin", "Tbmp0dad.bin", "tver0001.bin"}));
    EXPECT_EQ(ToHex(ReadFile(At("work/out/Tbmp0bb9.bin"))),
              ToHex(Hex("0002 0001 0002 0000 08 02 0000 00 00 0000 7D5F")));
    // The version resource is the string followed by a terminating zero byte.
    EXPECT_EQ(ReadFile(At("work/out/tver0001.bin")), std::string("1.1.7\0", 6));
}

TEST_F(ToolsCommandLine, PilrcFindsAPictureWhoseNameDiffersOnlyInCase) {
    const std::string picture = WriteBmp(MakeImage(2, 1, {0xFF0000, 0x0000FF}));
    Put("work/Hill.BMP", picture);
    Put("work/story.rcp", "BITMAPCOLOR ID 3001 \"hill.bmp\" COMPRESS\r\n");
    const ToolRun run = Pilrc({"-q", "-L", "JAPAN", "-Fj", "story.rcp"});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    // Only the bitmap is added; the picture keeps its own spelling on disk.
    EXPECT_EQ(Files("work"), (std::vector<std::string>{"Hill.BMP", "Tbmp0bb9.bin", "story.rcp"}));
}

TEST_F(ToolsCommandLine, PilrcRefusesTwoPicturesDifferingOnlyInCase) {
    const std::string picture = WriteBmp(MakeImage(2, 1, {0xFF0000, 0x0000FF}));
    Put("work/Hill.BMP", picture);
    Put("work/HILL.bmp", picture);
    // On a file system that ignores case, the second Put overwrites the first, and the ambiguity
    // cannot be built.
    if (Files("work").size() < 2) {
        GTEST_SKIP() << "this file system takes HILL.bmp and Hill.BMP for one file";
    }
    Put("work/story.rcp", "BITMAPCOLOR ID 3001 \"hill.bmp\" COMPRESS\r\n");
    const ToolRun run = Pilrc({"-q", "-L", "JAPAN", "-Fj", "story.rcp"});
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
    const ToolRun run = Pilrc({"-L", "JAPAN", "-Fj", "story.rcp"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "story.rcp:3: error: string is not closed on its line\n");
    EXPECT_EQ(Files("work"), (std::vector<std::string>{"story.rcp"}));
}

TEST_F(ToolsCommandLine, PilrcRefusesAMissingScriptOrFolder) {
    Put("work/story.rcp", "VERSION 1 \"1\"\r\n");
    EXPECT_EQ(Pilrc({"-Fj", "none.rcp"}).errors,
              "pilrc: error: cannot open none.rcp: No such file or directory\n");
    const ToolRun run = Pilrc({"story.rcp", "missing"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors, "pilrc: error: output folder missing does not exist\n");
    EXPECT_EQ(Pilrc({"-X", "story.rcp"}).errors,
              "pilrc: error: unknown option -X\n"
              "usage: pilrc [-q] [-L LANG]... [-Fj] [-I DIR]... [-o DIR] [--] FILE.rcp [DIR]\n");
}

TEST_F(ToolsCommandLine, BuildPrcIsReproducibleWithSourceDateEpoch) {
    Put("work/code0001.grc", "CODE1...");
    Put("work/tver0001.bin", std::string("1.1.7\0", 6));
    // The name is given in Shift-JIS, as korac passes it, and stored as given.
    const std::string name = "\x83\x54\x83\x93\x83\x76\x83\x8B";
    const std::string argument = ShiftJisToArgument(name);
    const ToolRun first =
        BuildPrc({"-t", "appl", "small.prc", argument, "DEMO", "code0001.grc", "tver0001.bin"});
    ASSERT_EQ(first.exit_status, 0) << first.errors;
    const std::string bytes = ReadFile(At("work/small.prc"));
    // The second run gives the inputs in the other order and leaves out -t appl, yet must write
    // the same bytes.
    ASSERT_EQ(BuildPrc({"small.prc", argument, "DEMO", "tver0001.bin", "code0001.grc"}).exit_status,
              0);
    EXPECT_EQ(ReadFile(At("work/small.prc")), bytes);
    EXPECT_EQ(bytes.substr(0, 9), name + std::string(1, '\0'));
    // The creation and modification times at offsets 36 and 40 of the PRC header both come from
    // SOURCE_DATE_EPOCH, so they are equal and do not depend on when the test runs.
    EXPECT_EQ(ToHex(bytes.substr(36, 8)), "E7 43 6D 17 E7 43 6D 17");
    EXPECT_EQ(bytes.size(), 0x72u);
}

TEST_F(ToolsCommandLine, BuildPrcErrorWritesNothing) {
    Put("work/tver0001.bin", "1");
    Put("work/readme.bin", "1");
    // The second file name has no type and ID, so the run fails before out.prc is created.
    const ToolRun run = BuildPrc({"out.prc", "Name", "CRID", "tver0001.bin", "readme.bin"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.errors,
              "build-prc: error: readme.bin: cannot tell the resource type and ID from the file "
              "name 'readme.bin' (expected four characters and four hexadecimal digits, as in "
              "tFRM03e8.bin)\n");
    EXPECT_EQ(Files("work"), (std::vector<std::string>{"readme.bin", "tver0001.bin"}));
    EXPECT_EQ(BuildPrc({"out.txt", "Name", "CRID", "tver0001.bin"}).errors,
              "build-prc: error: the output file 'out.txt' must end in .prc\n"
              "usage: build-prc [-t TYPE] OUTPUT.prc NAME CRID FILE...\n");
}

TEST_F(ToolsCommandLine, JapaneseFileAndFolderNamesReachEveryFile) {
    // 作業 (work) as the current folder, the script in 台本 (script), the
    // picture 丘.bmp (hill) found through -I 絵 (pictures), the resources
    // written to 出力 (output), the PRC named 物語.prc (story).
    Put("作業/絵/丘.bmp", WriteBmp(MakeImage(2, 1, {0xFF0000, 0x0000FF})));
    Put("作業/台本/物語.rcp",
        "BITMAPCOLOR ID 3001 \"\x8B\x75.bmp\" COMPRESS\r\n"
        "VERSION 1 \"1.1.7\"\r\n");
    fs::create_directories(Native("作業/出力"));
    const ToolRun compiled =
        Pilrc({"-q", "-L", "JAPAN", "-Fj", "-I", "絵", "台本/物語.rcp", "出力/"}, "作業");
    ASSERT_EQ(compiled.exit_status, 0) << compiled.errors;
    EXPECT_EQ(Files("作業/出力"), (std::vector<std::string>{"Tbmp0bb9.bin", "tver0001.bin"}));

    const ToolRun built =
        BuildPrc({"物語.prc", "Name", "DEMO", "出力/Tbmp0bb9.bin", "出力/tver0001.bin"}, "作業");
    ASSERT_EQ(built.exit_status, 0) << built.errors;
    const std::string prc = ReadFile(At("作業/物語.prc"));
    // The database name is stored at the start, followed by a zero byte.
    EXPECT_EQ(prc.substr(0, 5), std::string("Name\0", 5));
    // The bitmap resource produced by pilrc must appear byte for byte inside the PRC.
    EXPECT_NE(prc.find(ReadFile(At("作業/出力/Tbmp0bb9.bin"))), std::string::npos);

    // A failure names the file as it was given.
    EXPECT_EQ(Pilrc({"-Fj", "台本/無い.rcp"}, "作業").errors,
              "pilrc: error: cannot open 台本/無い.rcp: No such file or directory\n");
}

}  // namespace
}  // namespace kora::tools_test
