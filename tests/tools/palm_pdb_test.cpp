// An independent reader, Palm::PDB, lists the database our two tools make
// from the sample script: every resource with its type, ID and size.
#include <gtest/gtest.h>

#include "platform/file_helpers.h"
#include "platform/program_arguments.h"
#include "tests/support/bmp_writer.h"
#include "tests/tools/fake_script_host.h"
#include "tests/tools/tool_runner.h"

namespace kora::tools_test {
namespace {

using kora::testing::BmpFormat;
using kora::testing::WriteBmp;

namespace fs = std::filesystem;

// An exit status of 77 from the listing script is treated as the Palm::PDB module being absent,
// and the test is skipped.
constexpr int kModuleMissing = 77;

// The conversion to uint8_t wraps red for x above 85, so wide images repeat their red values.
// Green steps by 40 every 8 rows, and blue marks the pixels above the diagonal.
pilrc::RgbImage Stripes(int width, int height) {
    pilrc::RgbImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels.push_back({static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y / 8 * 40),
                                    static_cast<uint8_t>(x > y ? 255 : 0)});
        }
    }
    return image;
}

TEST(PalmPdb, ListsEveryResourceOfTheSampleDatabase) {
    testing::TempFolder temp;
    // The folder ends with a separator so that plain concatenation builds both file paths and the
    // "*.grc" and "*.bin" patterns.
    const std::string folder = temp.Path("work") + kPathSeparator;
    fs::create_directories(folder);
    fs::copy_file(fs::path(KORA_TOOLS_FIXTURES) / "sample.rcp", folder + "sample.rcp");
    BmpFormat eight_bit;
    eight_bit.bit_count = 8;
    testing::WriteFile(folder + "large.bmp", WriteBmp(Stripes(32, 32), eight_bit));
    testing::WriteFile(folder + "small.bmp", WriteBmp(Stripes(15, 9), eight_bit));
    testing::WriteFile(folder + "title.bmp", WriteBmp(Stripes(160, 160)));
    // These 8 bytes become the code resource #1, which the listing expects as "code 1 8".
    testing::WriteFile(folder + "code0001.grc", "CODE1...");

    const ToolRun compiled =
        RunIn(folder, KORA_PILRC_PATH, {"-q", "-L", "JAPAN", "-Fj", "sample.rcp"});
    ASSERT_EQ(compiled.exit_status, 0) << compiled.errors;
    const std::string name = "\x83\x54\x83\x93\x83\x76\x83\x8B";  // サンプル in Shift-JIS
    // The resource files in the order a command line's *.grc *.bin gives them.
    std::vector<std::string> arguments = {"sample.prc", ShiftJisToArgument(name), "KrTm"};
    for (const char* pattern : {"*.grc", "*.bin"}) {
        for (const std::string& file : ListMatchingFiles(folder + pattern)) {
            arguments.push_back(file);
        }
    }
    const ToolRun built = RunIn(folder, KORA_BUILD_PRC_PATH, arguments);
    ASSERT_EQ(built.exit_status, 0) << built.errors;
    // The title picture's size depends on its pixels, so it is read from pilrc's output rather
    // than written into the expectation.
    const size_t title_size = fs::file_size(folder + "Tbmp0bb8.bin");

#ifdef _WIN32
    // Wine starts the build machine's Perl, but neither in the folder given
    // nor with its output collected.
    GTEST_SKIP() << "Palm::PDB runs in the build machine's Perl, which a Windows program "
                    "cannot start in a folder of its choosing";
#endif
    const ToolRun listed = RunIn(folder, KORA_PERL, {KORA_LIST_PRC_SCRIPT, "--raw", "sample.prc"});
    // An exit status of -1 from RunIn is treated like a missing module, so a machine without Perl
    // skips the test instead of failing.
    if (listed.exit_status == kModuleMissing || listed.exit_status == -1) {
        GTEST_SKIP() << "Palm::PDB is not available: " << listed.errors;
    }
    ASSERT_EQ(listed.exit_status, 0) << listed.errors;
    // The name is listed as the hex of its Shift-JIS bytes. Resources come out sorted by type
    // bytes, so the uppercase types Talt and Tbmp precede code, tAIB and the rest.
    EXPECT_EQ(listed.output,
              "name 835483938376838b\n"
              "type appl creator KrTm version 1\n"
              "Talt 1500 74\n"
              "Talt 1501 52\n"
              "Tbmp 3000 " +
                  std::to_string(title_size) +
                  "\n"
                  "code 1 8\n"
                  "tAIB 1000 1984\n"
                  "tAIB 1001 336\n"
                  "tFRM 1000 200\n"
                  "tFRM 2000 90\n"
                  "tSTL 4000 37\n"
                  "tSTL 4001 16\n"
                  "tSTL 4002 16\n"
                  "tSTL 4003 10\n"
                  "tver 1 6\n");
}

}  // namespace
}  // namespace kora::tools_test
