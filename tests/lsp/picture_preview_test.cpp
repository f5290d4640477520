// A hover shows a picture as a small PNG in a data: URI: the PNG must be one
// any reader takes (right chunk CRCs, rows that inflate to the pixels), the
// picture shrunk to fit, and the Base64 that of RFC 4648.

#include <gtest/gtest.h>
#include <zlib.h>

#include "lsp/picture_preview.h"
#include "tests/support/bmp_file.h"
#include "tests/support/temp_folder.h"

namespace kora::lsp {
namespace {

// Checks EncodePng, ShrinkToFit, Base64 and PreviewPicture. ReadPng parses chunks independently
// with zlib: it checks the signature, each CRC and the IHDR format, requires exactly IHDR, IDAT
// and IEND, and inflates the IDAT into rows. Picture builds a gradient with red x*10, green y*10
// and blue 200, so each pixel, and each mean of a block, can be worked out by hand. PreviewPicture
// is then checked on a saved BMP, on a file that is not a BMP and on a missing file.
uint32_t BigEndian(std::string_view bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

struct Png {
    uint32_t Width = 0, Height = 0;
    std::string Rows;  // inflated
};

// Reads the chunks of a PNG, checking each CRC, and inflates its rows.
Png ReadPng(std::string_view png) {
    Png out;
    EXPECT_EQ(png.substr(0, 8), std::string_view("\x89PNG\r\n\x1A\n", 8));
    std::string packed;
    std::vector<std::string> types;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = BigEndian(png, at);
        // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, which makes 12
        // + length bytes. The CRC covers the type and the data.
        const std::string_view typed = png.substr(at + 4, 4 + length);
        EXPECT_EQ(BigEndian(png, at + 8 + length),
                  crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size()));
        const std::string type(typed.substr(0, 4));
        types.push_back(type);
        if (type == "IHDR") {
            out.Width = BigEndian(png, at + 8);
            out.Height = BigEndian(png, at + 12);
            // Bit depth 8, colour type 2 (RGB), then compression, filter and interlace all 0.
            EXPECT_EQ(png.substr(at + 16, 5), std::string_view("\x08\x02\x00\x00\x00", 5));
        }
        if (type == "IDAT") packed += typed.substr(4);
        at += 12 + length;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    // Each row is one filter byte followed by three bytes per pixel: for 3×2, that is 2 × (1 + 9)
    // = 20 bytes. The inflated size must match exactly.
    out.Rows.resize(out.Height * (1 + 3 * out.Width));
    uLongf size = out.Rows.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.Rows.data()), &size,
                         reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
              Z_OK);
    EXPECT_EQ(size, out.Rows.size());
    return out;
}

pilrc::RgbImage Picture(int width, int height) {
    pilrc::RgbImage image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(
                pilrc::Rgb{static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 10), 200});
    return image;
}

TEST(PicturePreviewTest, PngHoldsThePixels) {
    const Png png = ReadPng(EncodePng(Picture(3, 2)));
    ASSERT_EQ(png.Width, 3u);
    ASSERT_EQ(png.Height, 2u);
    // Each row: filter 0, then red, green, blue of each pixel.
    EXPECT_EQ(png.Rows, std::string("\0\0\0\xC8\x0A\0\xC8\x14\0\xC8"
                                    "\0\0\x0A\xC8\x0A\x0A\xC8\x14\x0A\xC8",
                                    20));
}

TEST(PicturePreviewTest, LargePicturesShrinkToFitEachPixelTheMeanOfItsBlock) {
    const pilrc::RgbImage small = ShrinkToFit(Picture(160, 100), kPreviewSide);
    ASSERT_EQ(small.width, 80);
    ASSERT_EQ(small.height, 50);
    // Pixel (1,2) is the mean of x 2..3 and y 4..5: red (20+30)/2 = 25 and green (40+50)/2 = 45.
    EXPECT_EQ(small.At(1, 2), (pilrc::Rgb{25, 45, 200}));  // x 2..3, y 4..5
    // 81 wide does not fit in 80, and the sides halve with the remainder dropped: 81 to 40, and 3
    // to 1.
    const pilrc::RgbImage odd = ShrinkToFit(Picture(81, 3), 80);
    EXPECT_EQ(odd.width, 40);
    EXPECT_EQ(odd.height, 1);
    EXPECT_EQ(ShrinkToFit(Picture(40, 80), 80).width, 40);  // fits already
}

TEST(PicturePreviewTest, Base64AsRfc4648) {
    for (const auto& [bytes, text] :
         std::vector<std::pair<std::string, std::string>>{{"", ""},
                                                          {"f", "Zg=="},
                                                          {"fo", "Zm8="},
                                                          {"foo", "Zm9v"},
                                                          {"foob", "Zm9vYg=="},
                                                          {"fooba", "Zm9vYmE="},
                                                          {std::string("\xFF\xEF\x00", 3), "/+8A"}})
        EXPECT_EQ(Base64(bytes), text) << bytes;
}

TEST(PicturePreviewTest, PreviewGivesTheFilesSizeAndDepthAndASmallPicture) {
    testing::TempFolder folder;
    testing::WriteFile(folder.Path("bg.bmp"), testing::PlainBmp(160, 120, 0x336699));
    testing::WriteFile(folder.Path("not.bmp"), "GIF89a...");
    const auto preview = PreviewPicture(folder.Path("bg.bmp"));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->Width, 160);
    EXPECT_EQ(preview->Height, 120);
    EXPECT_EQ(preview->Depth, 24);
    const Png png = ReadPng(preview->Png);
    EXPECT_EQ(png.Width, 80u);
    EXPECT_EQ(png.Height, 60u);
    // The first row starts with filter byte 0, then the BMP's colour as red 0x33, green 0x66 and
    // blue 0x99.
    EXPECT_EQ(png.Rows.substr(0, 4), std::string("\0\x33\x66\x99", 4));
    // A file that is not a BMP, or one that does not exist, gives no preview.
    EXPECT_FALSE(PreviewPicture(folder.Path("not.bmp")));
    EXPECT_FALSE(PreviewPicture(folder.Path("missing.bmp")));
}

}  // namespace
}  // namespace kora::lsp
