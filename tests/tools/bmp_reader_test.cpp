// Reading BMP files: every stored form of one picture gives the same
// colours, and broken files are refused with a reason.
#include <gtest/gtest.h>

#include "tests/support/bmp_writer.h"
#include "tools/pilrc/bmp_reader.h"

namespace kora::tools_test {
namespace {

using kora::testing::BmpFormat;
using kora::testing::MakeImage;
using kora::testing::WriteBmp;

using pilrc::RgbImage;

// Colours whose channels survive 5 and 6 bits per channel unchanged.
RgbImage Picture() {
    return MakeImage(5, 3,
                     {0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF,  //
                      0x808080, 0xFF00FF, 0x00FFFF, 0xFFFF00, 0x000000,  //
                      0x0000FF, 0xFFFFFF, 0x808080, 0xFF0000, 0x00FF00});
}

struct FormatCase {
    const char* name;
    BmpFormat format;
};

// Each case starts from the default 24-bit, bottom-up, 40-byte-header format and changes one or
// two settings, so any mismatch points to that variant.
TEST(BmpReader, EveryStoredFormGivesTheSamePicture) {
    BmpFormat f;
    // Takes the format by value, applies the change to the copy and returns it, so f itself stays
    // at its defaults for every case.
    const auto with = [](BmpFormat base, auto change) {
        change(base);
        return base;
    };
    const FormatCase cases[] = {
        {"24 bit", with(f, [](BmpFormat&) {})},
        {"24 bit top-down", with(f, [](BmpFormat& b) { b.top_down = true; })},
        {"24 bit, 124-byte header", with(f, [](BmpFormat& b) { b.header_size = 124; })},
        {"24 bit, gap before pixels", with(f, [](BmpFormat& b) { b.gap = 10; })},
        {"8 bit", with(f, [](BmpFormat& b) { b.bit_count = 8; })},
        {"8 bit, 108-byte header",
         with(f, [](BmpFormat& b) { b.bit_count = 8, b.header_size = 108; })},
        {"4 bit top-down", with(f, [](BmpFormat& b) { b.bit_count = 4, b.top_down = true; })},
        {"32 bit", with(f, [](BmpFormat& b) { b.bit_count = 32; })},
        {"32 bit bit fields", with(f,
                                   [](BmpFormat& b) {
                                       b.bit_count = 32, b.bit_fields = true;
                                       // The masks put red, green and blue in bytes 1, 2 and 3 of
                                       // each 32-bit pixel, an order different from plain 32-bit
                                       // storage.
                                       b.red_mask = 0x0000FF00, b.green_mask = 0x00FF0000,
                                       b.blue_mask = 0xFF000000;
                                   })},
        {"16 bit 5-5-5", with(f, [](BmpFormat& b) { b.bit_count = 16; })},
        {"16 bit 5-6-5 bit fields", with(f,
                                         [](BmpFormat& b) {
                                             b.bit_count = 16, b.bit_fields = true;
                                             b.red_mask = 0xF800, b.green_mask = 0x07E0,
                                             b.blue_mask = 0x001F;
                                         })},
        {"16 bit 5-5-5 bit fields", with(f,
                                         [](BmpFormat& b) {
                                             b.bit_count = 16, b.bit_fields = true;
                                             b.red_mask = 0x7C00, b.green_mask = 0x03E0,
                                             b.blue_mask = 0x001F;
                                         })},
        {"16 bit 5-6-5 bit fields, 124-byte header",
         with(f,
              [](BmpFormat& b) {
                  b.bit_count = 16, b.bit_fields = true, b.header_size = 124;
                  b.red_mask = 0xF800, b.green_mask = 0x07E0, b.blue_mask = 0x001F;
              })},
    };
    for (const FormatCase& c : cases) {
        auto read = pilrc::ReadBmp(WriteBmp(Picture(), c.format));
        ASSERT_TRUE(read.IsOk()) << c.name << ": " << read.GetError().message;
        EXPECT_EQ(read.Value().width, 5) << c.name;
        EXPECT_EQ(read.Value().height, 3) << c.name;
        EXPECT_EQ(read.Value().pixels, Picture().pixels) << c.name;
    }
}

TEST(BmpReader, MonochromeUsesItsOwnColourTable) {
    const RgbImage picture = MakeImage(
        9, 2,
        {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF,
         0xFFFFFF,  //
         0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000});
    BmpFormat format;
    format.bit_count = 1;
    auto read = pilrc::ReadBmp(WriteBmp(picture, format));
    ASSERT_TRUE(read.IsOk()) << read.GetError().message;
    EXPECT_EQ(read.Value().pixels, picture.pixels);
}

TEST(BmpReader, SixteenBitChannelsWidenLikeTheOriginalCompiler) {
    // 5-bit 14 becomes 118 (14*8 + 6), 6-bit 28 becomes 112 (28*4 + 0).
    BmpFormat format;
    format.bit_count = 16;
    format.bit_fields = true;
    format.red_mask = 0xF800, format.green_mask = 0x07E0, format.blue_mask = 0x001F;
    // 0x70 is 112, which is stored as 5-bit 14 for red and blue and as 6-bit 28 for green; reading
    // it back gives 118, 112, 118, not the 112 that was written.
    auto read = pilrc::ReadBmp(WriteBmp(MakeImage(1, 1, {0x707070}), format));
    ASSERT_TRUE(read.IsOk());
    EXPECT_EQ(read.Value().pixels[0], (pilrc::Rgb{118, 112, 118}));
}

std::string WithByte(std::string file, size_t at, char value) {
    // Replaces the single byte at the given offset of a copy; the file passed in is left
    // unchanged.
    file.replace(at, 1, 1, value);
    return file;
}

struct BrokenCase {
    const char* name;
    std::string file;
    const char* message;
};

TEST(BmpReader, BrokenOrUnsupportedFilesAreRefusedWithAReason) {
    const std::string good = WriteBmp(Picture());
    BmpFormat eight_bit;
    eight_bit.bit_count = 8;
    const std::string eight = WriteBmp(Picture(), eight_bit);
    // The offsets follow the standard BMP layout after the 14-byte file header: 14 holds the info
    // header size (12 marks an OS/2 core header), 18 and 19 the low bytes of the width, 28 the bit
    // count, 30 the compression method (1 is RLE8) and 46 the number of colours used, so 2 shrinks
    // the 8-bit table below the indices the pixels use.
    const BrokenCase cases[] = {
        {"empty", "", "BMP file: not a BMP file (no \"BM\" signature)"},
        {"PNG", "\x89PNG\r\n\x1a\n" + std::string(40, '\0'),
         "BMP file: not a BMP file (no \"BM\" signature)"},
        {"RLE8", WithByte(eight, 30, 1),
         "BMP file: RLE-compressed BMP files are not supported; save the picture uncompressed"},
        {"2 bits", WithByte(good, 28, 2),
         "BMP file: 2 bits per pixel is not supported (use 1, 4, 8, 16, 24 or 32)"},
        {"truncated pixels", good.substr(0, good.size() - 2),
         "BMP file: the pixel data is truncated"},
        {"truncated header", good.substr(0, 30), "BMP file: the header is truncated"},
        {"zero width", WithByte(good, 18, 0), "BMP file: invalid size 0x3"},
        {"too wide", WithByte(WithByte(good, 19, '\x80'), 18, 0),
         "BMP file: the picture is 32768x3, too large for a Palm OS bitmap"},
        {"OS/2 header", WithByte(good, 14, 12), "BMP file: OS/2 1.x BMP headers are not supported"},
        {"index beyond colour table", WithByte(eight, 46, 2),
         "BMP file: a pixel uses colour 2 beyond the colour table"},
    };
    // Each broken file must be refused, and its message must match the expected text exactly.
    for (const BrokenCase& c : cases) {
        auto read = pilrc::ReadBmp(c.file);
        ASSERT_FALSE(read.IsOk()) << c.name;
        EXPECT_EQ(read.GetError().message, c.message) << c.name;
    }
}

}  // namespace
}  // namespace kora::tools_test
