// The sample script our translator writes, compiled as a whole: every
// resource in script order, with the sizes and bytes the original pilrc writes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/bmp_writer.h"
#include "tests/tools/fake_script_host.h"
#include "tools/pilrc/resource.h"

namespace kora::tools_test {
namespace {

using kora::testing::BmpFormat;
using kora::testing::WriteBmp;

std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(KORA_TOOLS_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

pilrc::RgbImage Gradient(int width, int height) {
    pilrc::RgbImage image;
    image.width = width;
    image.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // At most 256 colours, so that it also fits an 8-bit BMP.
            image.pixels.push_back(
                {static_cast<uint8_t>(x * 8 & 0xF0), static_cast<uint8_t>(y * 8 & 0xF0), 0x80});
        }
    }
    return image;
}

class SampleScript : public ::testing::Test {
  protected:
    void SetUp() override {
        BmpFormat eight_bit;
        eight_bit.bit_count = 8;
        // Two pictures use an 8-bit BMP, while the title uses the default BMP format.
        compiled_ = Compile(ReadFixture("sample.rcp"), true,
                            {{"large.bmp", WriteBmp(Gradient(32, 32), eight_bit)},
                             {"small.bmp", WriteBmp(Gradient(15, 9), eight_bit)},
                             {"title.bmp", WriteBmp(Gradient(160, 160))}});
        // A failure in SetUp ends the test before it body runs, with the line and message of the
        // script error.
        ASSERT_TRUE(compiled_.status.IsOk())
            << compiled_.status.GetError().line << ": " << compiled_.status.GetError().message;
    }
    std::string Data(const std::string& type, uint16_t id) const {
        return compiled_.host.Data(type, id);
    }
    Compiled compiled_;
};

TEST_F(SampleScript, WritesEveryResourceInScriptOrderWithTheOriginalSizes) {
    std::vector<std::string> names;
    std::vector<size_t> sizes;
    for (const pilrc::Resource& r : compiled_.host.resources) {
        names.push_back(pilrc::ResourceFileName(r.type, r.id));
        // Picture sizes are recorded as 0 so that only the fixed-size resources are compared.
        sizes.push_back(r.type == "Tbmp" ? 0 : r.data.size());
    }
    // The host sees resources in script order, unlike the sorted database. The file names use the
    // four-character type and the ID as lowercase hex.
    EXPECT_EQ(names, (std::vector<std::string>{"tAIB03e8.bin", "tAIB03e9.bin", "Tbmp0bb8.bin",
                                               "tFRM03e8.bin", "tver0001.bin", "Talt05dc.bin",
                                               "Talt05dd.bin", "tFRM07d0.bin", "tSTL0fa0.bin",
                                               "tSTL0fa1.bin", "tSTL0fa2.bin", "tSTL0fa3.bin"}));
    // The title picture's size depends on its pixels; the rest is fixed.
    EXPECT_EQ(sizes, (std::vector<size_t>{1984, 336, 0, 200, 6, 74, 52, 90, 37, 16, 16, 10}));
    EXPECT_TRUE(compiled_.host.warnings.empty());
}

TEST_F(SampleScript, Form1000ByteForByte) {
    // Both sides go through ToHex, so a mismatch prints comparable spaced bytes instead of raw
    // Shift-JIS.
    EXPECT_EQ(ToHex(Data("tFRM", 1000)), ToHex(Hex(R"(
        0000 0000 0000 0000  3200  0001 0001 009D 009D  0000 0000 0000 0000 0000 0000  0302
        0000 0000 0000 0000  03E8 8800 0000  0000 0000 0000 0000 0000
        0000 0000 0000 0004 0000 0000
        09 00 0000005C  01 00 00000072  01 00 00000090  01 00 000000AE
        0000 0000 0000 0000 0000 0000  8354 8393 8376 838B 00 00
        03E9 000A 008C 0030 000C 0000 0000 C900 00 00 00 00  8DC5 8F89 82A9 82E7 00 00
        03EA 0040 008C 0030 000C 0000 0000 C900 00 00 00 00  91B1 82AB 82A9 82E7 00 00
        03EB 0076 008C 001C 000C 0000 0000 C900 00 00 00 00  496E 666F 00 00)")));
}

TEST_F(SampleScript, Form2000HasAFrameAndOnlyItsTitle) {
    EXPECT_EQ(ToHex(Data("tFRM", 2000)), ToHex(Hex(R"(
        0000 0000 0000 0000  1200  0000 0000 00A0 00A0  0000 0000 0000 0000 0000 0000  0001
        0000 0000 0000 0000  07D0 8800 0000  0000 0000 0000 0000 0000
        0000 0000 0000 0001 0000 0000
        09 00 0000004A
        0000 0000 0000 0000 0000 0000  4B52 4100)")));
}

TEST_F(SampleScript, AlertsListTitleMessageAndButtonsInOrder) {
    EXPECT_EQ(ToHex(Data("Talt", 1500)),
              ToHex(Hex("0001 0000 0002 0000  8A6D 9446 00"
                        "8DA182DC82C582CC8B4C985E82AA8FC182A682C482B582DC82A282DC82B7814282E6"
                        "82EB82B582A282C582B782A98148 00"
                        "82A2 82A2 82A6 00  82CD 82A2 00")));
    // The continued MESSAGE is one string with the line feeds of its \n.
    EXPECT_EQ(ToHex(Data("Talt", 1501)),
              ToHex(Hex("0000 0000 0001 0000  92988DEC8CA08FEE95F1 00"
                        "96BC8FCC3A5E31 0A  8DEC8ED23A5E32 0A  8DEC90AC93FA8E9E3A5E33 00"
                        "97B989F0 00")));
}

TEST_F(SampleScript, VersionAndStringTables) {
    // The version string is stored with its terminating zero.
    EXPECT_EQ(ToHex(Data("tver", 1)), "31 2E 31 2E 37 00");
    EXPECT_EQ(ToHex(Data("tSTL", 4000)),
              ToHex(Hex("00 0005 3300 83548393 8376838B 00 8DEC8ED2 00") + "2004/04/01" +
                    std::string(1, '\0') + "Sample" + std::string(1, '\0')));
    // The string table's prefix byte and count come before the items, as ItemBytes assumes.
    EXPECT_EQ(ToHex(Data("tSTL", 4001)), ToHex(Hex("00 0002 3100 82B182F182C982BF82CD 00")));
    EXPECT_EQ(ToHex(Data("tSTL", 4003)), "00 00 02 31 00 23 45 4E 44 00");
}

}  // namespace
}  // namespace kora::tools_test
