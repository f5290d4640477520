/*
 * Tests PlacedToolLine, which moves a pilrc warning about the resource script to the file the
 * author can fix. WarningPlaces gives the script's name, the source and project paths, and the
 * large and small icon names, so an icon-size warning lands on that icon's project line in
 * Japanese. Any other warning on a numbered script line is told against the source. Errors and all
 * other lines come back unchanged.
 */
#include "compile/tool_warnings.h"

#include <gtest/gtest.h>

namespace kora::testing {
namespace {

TEST(ToolWarningsTest, WarningsAboutTheScriptArePlacedInThePersonsFiles) {
    // The icons are matched by file name: icon.bmp is the large icon, small.bmp the small one.
    const WarningPlaces places{"story.txt.RCP", "/n/story.txt", "/n/story.txt.krv", "icon.bmp",
                               "small.bmp"};
    struct Case {
        const char* line;
        std::string placed;
    };
    // The size each expected line gives is the one the launcher uses: 32x32 for the large icon,
    // 15x9 for the small one. A warning without a line number, or from another script, is not
    // placed.
    const Case cases[] = {
        {"story.txt.RCP:3: warning: icon.bmp: 24x24 is not a usual icon size",
         "/n/story.txt.krv:8: warning: アイコン(大)「icon.bmp」は 24x24 です。アイコン(大)は "
         "32x32 です [W-icon-size] — ランチャーはアイコン(大)を 32x32 "
         "で表示します。画像をこの大きさにしてください"},
        {"story.txt.RCP:4: warning: small.bmp: 16x16 is not a usual icon size",
         "/n/story.txt.krv:10: warning: アイコン(小)「small.bmp」は 16x16 です。アイコン(小)は "
         "15x9 です [W-icon-size] — ランチャーはアイコン(小)を 15x9 "
         "で表示します。画像をこの大きさにしてください"},
        // Any other warning about the script is told against the source.
        {"story.txt.RCP:9: warning: COMPRESSRLE is not supported",
         "/n/story.txt: warning: リソースコンパイラの警告: COMPRESSRLE is not supported "
         "[W-resource-compiler]"},
        // Errors, other files' lines and plain text pass as they are.
        {"story.txt.RCP:12: error: hill.bmp: the pixel data is truncated",
         "story.txt.RCP:12: error: hill.bmp: the pixel data is truncated"},
        {"other.RCP:3: warning: x", "other.RCP:3: warning: x"},
        {"story.txt.RCP: warning: x", "story.txt.RCP: warning: x"},
        {"build-prc: error: 丘.bmp: cannot open", "build-prc: error: 丘.bmp: cannot open"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlacedToolLine(c.line, places), c.placed) << c.line;
}

}  // namespace
}  // namespace kora::testing
