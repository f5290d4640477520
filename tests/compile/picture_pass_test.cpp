// The compile opens every picture with the resource compiler's reader and
// encoder before the tools run: a picture the resource compiler would refuse
// fails the build at once, named at its scenario line or project field.
#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>

#include "compile/compile_messages.h"
#include "tests/compile/tool_run_fixture.h"
#include "tests/support/bmp_file.h"

namespace kora::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct PictureCase {
    const char* name;
    const char* scenario;  // UTF-8; the story's pictures are the example's
    const char* file;      // written into the source folder with the bytes below
    std::string bytes;
    // The log lines before the build-failure message, each matched from its
    // start after the source folder; none when the build goes on.
    std::vector<std::string> logged;
};

void PrintTo(const PictureCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "rest of a PNG";

const PictureCase kCases[] = {
    {"PngNamedBmp",
     "#PICTURE hill.bmp\r\n",
     "hill.bmp",
     kPng,
     {"story.txt:2:10: error: 画像「hill.bmp」はBMPではありません (PNG) [E-picture-not-bmp] — "
      "BMP形式で保存してください"}},
    {"NameInAnotherCase",
     "#PICTURE HILL.bmp\r\n",
     "hill.bmp",
     kPng,
     {"story.txt:2:10: error: 画像「HILL.bmp」はBMPではありません (PNG)"}},
    {"ResourceOver64Kilobytes",
     "#LAYER1 noise.bmp 0 0\r\n",
     "noise.bmp",
     NoiseBmp(260, 260),
     {"story.txt:2:9: error: 画像「noise.bmp」のリソースは "}},
    {"RefusedIconAtItsField",
     "",
     "icon_small.bmp",
     "BM",
     {"story.txt.krv:10: error: アイコン(小)「icon_small.bmp」はBMPとして読めません"}},
    {"GoodPicture", "#PICTURE hill.bmp\r\n", "hill.bmp", {}, {}},
    {"GoodPictureInAnotherCase", "#LAYER1 Hill.BMP 0 0\r\n", "hill.bmp", {}, {}},
};

class PicturePassTest : public ToolRunTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PicturePassTest, RefusedPictureStopsTheBuildBeforeAnyTool) {
    const PictureCase& c = GetParam();
    WriteFile(novel_ + "story.txt",
              *Utf8ToShiftJis(std::string(":始まり\r\n") + c.scenario + "こんにちは。\r\n"));
    if (c.bytes.empty()) {
        std::filesystem::copy_file(std::string(KORA_EXAMPLE_DIR) + "/hill.bmp", novel_ + c.file,
                                   std::filesystem::copy_options::overwrite_existing);
    } else {
        WriteFile(novel_ + c.file, c.bytes);
    }

    const CompileOutcome outcome = Compile();

    if (c.logged.empty()) {
        EXPECT_EQ(outcome, CompileOutcome::kBuilt);
        EXPECT_EQ(ToolStarts().size(), 2u);
        EXPECT_THAT(ui_.log, IsEmpty());
        return;
    }
    EXPECT_EQ(outcome, CompileOutcome::kBuildFailed);
    EXPECT_EQ(LastErrorRisen(), 0);
    EXPECT_THAT(ToolStarts(), IsEmpty());
    ASSERT_EQ(ui_.log.size(), c.logged.size());
    for (size_t i = 0; i < c.logged.size(); ++i)
        EXPECT_EQ(ui_.log[i].rfind(novel_ + c.logged[i], 0), 0u) << ui_.log[i];
    EXPECT_THAT(ui_.events, ElementsAre("translation window: " + novel_ + "story.txt",
                                        "translation window hidden",
                                        "translation window: " + novel_ + "story.txt",
                                        std::string("message: ") + kBuildFailedMessage));
    EXPECT_FALSE(std::filesystem::exists(novel_ + "story.prc"));
    EXPECT_FALSE(state_.IsBusy);
    EXPECT_THAT(WorkFoldersLeft(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Pictures, PicturePassTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kora::testing
