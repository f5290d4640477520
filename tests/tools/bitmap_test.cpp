// Palm bitmaps from pictures: colour mapping, known outputs of pilrc, the
// compression decision, family chaining, and a decode of every result.
#include <gtest/gtest.h>

#include <random>

#include "tests/support/bmp_writer.h"
#include "tests/tools/fake_script_host.h"
#include "tests/tools/palm_bitmap_decoder.h"
#include "tools/pilrc/bitmap_encoder.h"
#include "tools/pilrc/palette.h"

namespace kora::tools_test {
namespace {

using kora::testing::BmpFormat;
using kora::testing::MakeImage;
using kora::testing::WriteBmp;

using pilrc::Rgb;
using pilrc::RgbImage;

// Three rows of five colours with known 8- and 16-bit results.
RgbImage FiveByThree() {
    return MakeImage(5, 3,
                     {0xFFFFFF, 0x000000, 0xFF00FF, 0x007300, 0xC86432,  //
                      0xFF0000, 0x00FF00, 0x0000FF, 0x111111, 0x808080,  //
                      0x010203, 0xFAFAFA, 0xC0C0C0, 0x800000, 0x008080});
}

// Fills the picture row by row from a Mersenne Twister seeded with the given value, so each seed
// always yields the same picture; each channel keeps only the low byte of one draw, three draws
// per pixel.
RgbImage Noise(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    RgbImage image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) {
        image.pixels.push_back({static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                                static_cast<uint8_t>(random())});
    }
    return image;
}

// MakeImage is used only to turn the 0xRRGGBB value into an Rgb, and the 1x1 picture is then
// stretched to the requested size by copying that pixel; the size_t cast keeps width times height
// from overflowing int.
RgbImage Filled(int width, int height, uint32_t colour) {
    RgbImage image = MakeImage(1, 1, {colour});
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height, image.pixels[0]);
    return image;
}

// Encodes one picture with the given depth, compression and transparency and wraps it as a single
// bitmap resource; a failed encode is reported as a test failure and yields an empty string, so
// later comparisons fail rather than crash.
std::string Encode(const RgbImage& image, int depth, pilrc::Compression compression,
                   pilrc::Transparency transparency = {}) {
    auto encoded = pilrc::EncodeBitmap(image, {depth, compression, transparency});
    EXPECT_TRUE(encoded.IsOk());
    return encoded.IsOk() ? pilrc::SingleBitmapResource(encoded.Value()) : "";
}

struct MappingCase {
    int depth;
    uint32_t colour;
    int index;
};

// A tie between two palette entries resolves to the later one, which is why black maps to 255 at 8
// bits; the 1- and 2-bit cases sit either side of a boundary, so 0x808080 and 0x7F7F7F map to
// different entries.
TEST(ColourMapping, NearestEntryWithTiesToTheHighestIndex) {
    const MappingCase cases[] = {
        {8, 0x000000, 255},  // black is 230 to 255; the last one wins
        {8, 0x007300, 228},  // as far from 213 (0,102,0) as from 228 (0,128,0)
        {8, 0xFF00FF, 5},   {8, 0x0A0A0A, 215}, {8, 0xC86432, 0x87},
        {1, 0x808080, 0},  // mid grey is nearer to white
        {1, 0x7F7F7F, 1},   {2, 0xA0A0A0, 2},   {2, 0xA1A1A1, 1},
        {4, 0x888888, 7},   {4, 0x000000, 15},
    };
    for (const MappingCase& c : cases) {
        // Splits 0xRRGGBB into its three channels by shifting, keeping the low byte of each shift.
        const Rgb colour{static_cast<uint8_t>(c.colour >> 16), static_cast<uint8_t>(c.colour >> 8),
                         static_cast<uint8_t>(c.colour)};
        EXPECT_EQ(pilrc::NearestIndex(pilrc::PaletteForDepth(c.depth), colour), c.index)
            << c.depth << " bpp, colour " << std::hex << c.colour;
    }
}

TEST(ColourMapping, SystemPaletteShortcutAgreesWithTheFullSearch) {
    // Every fifth level plus the values either side of each halfway point
    // between the cube's levels (25/26, 76/77, ...).
    std::vector<int> levels;
    for (int v = 0; v < 256; ++v) {
        // Every fifth value gives 52 levels, and the 25/26 rule adds 25, 26, 76, 77, 127, 128,
        // 178, 179, 229 and 230, of which 25 and 230 are already multiples of five; that makes 60
        // levels and 60^3 = 216000 colours checked.
        if (v % 5 == 0 || v % 51 == 25 || v % 51 == 26) levels.push_back(v);
    }
    int disagreements = 0;
    for (int r : levels) {
        for (int g : levels) {
            for (int b : levels) {
                const Rgb colour{static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                 static_cast<uint8_t>(b)};
                if (pilrc::NearestSystemIndex(colour) !=
                    pilrc::NearestIndex(pilrc::kSystemPalette, colour)) {
                    ADD_FAILURE() << "colour " << r << "," << g << "," << b;
                    // Stops after the sixth disagreement, so a broken shortcut reports a few
                    // sample colours rather than thousands.
                    if (++disagreements > 5) return;
                }
            }
        }
    }
}

TEST(SingleBitmap, FiveByThreeAt8And16BitsWithAndWithoutCompress) {
    const std::map<std::string, std::string> pictures = {{"c24.bmp", WriteBmp(FiveByThree())}};
    const std::string eight =
        Hex("0005 0003 0006 2000 08 02 0000 05 00 0000"
            "00 FF 05 E4 87 00  7D D2 5F D7 DC 00  FF 00 E1 E2 E5 00");
    const std::string sixteen =
        Hex("0005 0003 000A 2400 10 02 0000 00 00 0000  05 06 05 00 00 FF 00 FF"
            "FFFF 0000 F81F 0380 CB26  F800 07E0 001F 1082 8410  0000 FFDF C618 8000 0410");
    // Both runs must give the same bytes, so COMPRESS must leave this picture raw; the two script
    // lines also place TRANSPARENT before and after COMPRESS, checking that either order is
    // accepted.
    for (const char* compress : {"", " COMPRESS"}) {
        Compiled compiled = Compile(
            std::string("BITMAPCOLOR ID 102 \"c24.bmp\" TRANSPARENT 255 0 255") + compress +
                "\nBITMAPCOLOR16K ID 112 \"c24.bmp\"" + compress + " TRANSPARENT 255 0 255\n",
            true, pictures);
        ASSERT_TRUE(compiled.status.IsOk()) << compiled.status.GetError().message;
        EXPECT_EQ(ToHex(compiled.host.Data("Tbmp", 102)), ToHex(eight)) << compress;
        EXPECT_EQ(ToHex(compiled.host.Data("Tbmp", 112)), ToHex(sixteen)) << compress;
    }
}

// At 8 bits the index 7 appears in the output, while the 16-bit output is unaffected by it.
TEST(SingleBitmap, TransparentIndexIsKeptAt8BitsAndIgnoredAt16) {
    const RgbImage image = Filled(2, 1, 0xFFFFFF);
    pilrc::Transparency index;
    index.kind = pilrc::Transparency::Kind::kIndex;
    index.index = 7;
    EXPECT_EQ(ToHex(Encode(image, 8, pilrc::Compression::kNone, index)),
              "00 02 00 01 00 02 20 00 08 02 00 00 07 00 00 00 00 00");
    EXPECT_EQ(
        ToHex(Encode(image, 16, pilrc::Compression::kNone, index)),
        "00 02 00 01 00 04 04 00 10 02 00 00 00 00 00 00 05 06 05 00 00 00 00 00 FF FF FF FF");
}

struct CompressionCase {
    const char* name;
    RgbImage image;
    int depth;
    pilrc::Compression compression;
    std::string expected;
};

// With kIfSmaller a tie keeps the raw form: 2x4 compresses to the same length and stays raw, while
// 2x5 compresses one byte shorter and is compressed; kAlways compresses even when nothing is
// saved.
TEST(SingleBitmap, CompressedOnlyWhenStrictlySmaller) {
    const RgbImage red_blue_4 = MakeImage(
        2, 4, {0xFF0000, 0x0000FF, 0xFF0000, 0x0000FF, 0xFF0000, 0x0000FF, 0xFF0000, 0x0000FF});
    const RgbImage red_blue_5 = MakeImage(2, 5,
                                          {0xFF0000, 0x0000FF, 0xFF0000, 0x0000FF, 0xFF0000,
                                           0x0000FF, 0xFF0000, 0x0000FF, 0xFF0000, 0x0000FF});
    const CompressionCase cases[] = {
        {"2x4 equal size stays raw", red_blue_4, 8, pilrc::Compression::kIfSmaller,
         Hex("0002 0004 0002 0000 08 02 0000 00 00 0000  7D5F 7D5F 7D5F 7D5F")},
        {"2x4 forced", red_blue_4, 8, pilrc::Compression::kAlways,
         Hex("0002 0004 0002 8000 08 02 0000 00 00 0000  0008 C07D5F 00 00 00")},
        {"2x5 is one byte smaller", red_blue_5, 8, pilrc::Compression::kIfSmaller,
         Hex("0002 0005 0002 8000 08 02 0000 00 00 0000  0009 C07D5F 00 00 00 00 00")},
        {"1x5 at 16 bits", Filled(1, 5, 0xFF0000), 16, pilrc::Compression::kIfSmaller,
         Hex("0001 0005 0002 8400 10 02 0000 00 00 0000  0506050000000000"
             "0011 C0F800 00 00 00 00 00")},
        {"1x4 at 16 bits stays raw", Filled(1, 4, 0xFF0000), 16, pilrc::Compression::kIfSmaller,
         Hex("0001 0004 0002 0400 10 02 0000 00 00 0000  0506050000000000"
             "F800 F800 F800 F800")},
    };
    for (const CompressionCase& c : cases) {
        EXPECT_EQ(ToHex(Encode(c.image, c.depth, c.compression)), ToHex(c.expected)) << c.name;
    }
}

// A 20x3 picture: row 0 all white, rows 1 and 2 black from x = 10 to 19, and the last pixel red;
// at 8 bits each 20-byte row splits into groups of 8, 8 and a short 4.
TEST(SingleBitmap, ScanlineGroupsOfEightWithAShortLastGroup) {
    std::vector<uint32_t> colours(60, 0xFFFFFF);
    // Index 20 + x is in row 1 and 40 + x in row 2, since each row holds 20 colours.
    for (int x = 10; x < 20; ++x) colours[20 + x] = colours[40 + x] = 0x000000;
    colours[59] = 0xFF0000;
    RgbImage image;
    image.width = 20;
    image.height = 3;
    for (uint32_t c : colours) {
        image.pixels.push_back(
            {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
    }
    // The first 16 bytes are the bitmap header, so only the size word and the compressed rows are
    // compared.
    const std::string data = Encode(image, 8, pilrc::Compression::kIfSmaller).substr(16);
    EXPECT_EQ(ToHex(data), ToHex(Hex("002A"
                                     "FF 0000000000000000 FF 0000000000000000 F0 00000000"
                                     "00 3F FFFFFFFFFFFF F0 FFFFFFFF"
                                     "00 00 10 7D")));
}

// Random pixels give nothing to compress, so kIfSmaller keeps them raw: 16 header bytes plus 16x16
// one-byte pixels make 272, and the two bytes at offset 6 are zero, as they are in the raw outputs
// above.
TEST(SingleBitmap, NoiseStaysUncompressed) {
    const std::string bitmap = Encode(Noise(16, 16, 7), 8, pilrc::Compression::kIfSmaller);
    EXPECT_EQ(bitmap.size(), 16u + 256u);
    EXPECT_EQ(ToHex(bitmap.substr(6, 2)), "00 00");
}

// Offsets of the members of a decoded family, for comparing layouts.
std::vector<int> MemberOffsets(const std::vector<DecodedBitmap>& members) {
    // Each member's next_depth_offset counts 4-byte units from that member's start, so the offsets
    // add up; for example, next offsets 9, 13 and 22 give 0, 36, 88 and 176.
    std::vector<int> offsets = {0};
    for (size_t i = 0; i + 1 < members.size(); ++i) {
        offsets.push_back(offsets.back() + 4 * members[i].next_depth_offset);
    }
    return offsets;
}

// The large icons come from a 24-bit noise file and the small ones from a flat 8-bit file, so the
// family is built from both stored forms.
TEST(IconFamily, MembersAreChainedInFourByteUnits) {
    BmpFormat eight_bit;
    eight_bit.bit_count = 8;
    Compiled compiled = Compile(
        "ICONFAMILY \"l.bmp\" \"l.bmp\" \"l.bmp\" \"l.bmp\" TRANSPARENTINDEX 0\n"
        "SMALLICONFAMILY \"s.bmp\" \"s.bmp\" \"s.bmp\" \"s.bmp\" TRANSPARENTINDEX 0\n",
        true,
        {{"l.bmp", WriteBmp(Noise(32, 32, 1), {24})},
         {"s.bmp", WriteBmp(Filled(15, 9, 0x336699), eight_bit)}});
    ASSERT_TRUE(compiled.status.IsOk()) << compiled.status.GetError().message;

    const std::string small = compiled.host.Data("tAIB", 1001);
    // For the 15x9 members, rows round up to an even byte count: 2, 4, 8 and 16 bytes at 1, 2, 4
    // and 8 bits, giving 16 + 18 = 34 (padded to 36), 16 + 36 = 52, 16 + 72 = 88 and 16 + 144 =
    // 160 bytes, which total 336.
    ASSERT_EQ(small.size(), 336u);
    EXPECT_EQ(ToHex(small.substr(0, 16)), "00 0F 00 09 00 02 20 00 01 01 00 09 00 00 00 00");
    auto small_members = DecodeBitmapFamily(small);
    ASSERT_TRUE(small_members);
    EXPECT_EQ(MemberOffsets(*small_members), (std::vector<int>{0, 36, 88, 176}));

    const std::string large = compiled.host.Data("tAIB", 1000);
    // For 32x32 the member sizes are 16 + 128, 16 + 256, 16 + 512 and 16 + 1024 bytes, which gives
    // the offsets 0, 144, 416 and 944 and 1984 bytes in all.
    ASSERT_EQ(large.size(), 1984u);
    auto large_members = DecodeBitmapFamily(large);
    ASSERT_TRUE(large_members);
    EXPECT_EQ(MemberOffsets(*large_members), (std::vector<int>{0, 144, 416, 944}));
    std::vector<int> depths, versions, row_bytes;
    for (const DecodedBitmap& m : *large_members) {
        depths.push_back(m.depth);
        versions.push_back(m.version);
        row_bytes.push_back(m.row_bytes);
        EXPECT_EQ(m.flags, 0x2000);
        EXPECT_EQ(m.transparent_index, 0);
    }
    EXPECT_EQ(depths, (std::vector<int>{1, 2, 4, 8}));
    // Only the 8-bit member uses version 2.
    EXPECT_EQ(versions, (std::vector<int>{1, 1, 1, 2}));
    // Row bytes are 32 pixels times the depth divided by 8.
    EXPECT_EQ(row_bytes, (std::vector<int>{4, 8, 16, 32}));
}

TEST(IconFamily, CompressedMembersArePaddedBeforeTheNextOne) {
    // 15x9 with a changing column: compressed data lengths not multiples of 4.
    RgbImage image = Filled(15, 9, 0xFFFFFF);
    // Puts one black pixel at x = y in each row, so the rows differ and the compressed lengths
    // vary.
    for (int y = 0; y < 9; ++y) image.pixels[static_cast<size_t>(y) * 15 + y] = {0, 0, 0};
    Compiled compiled =
        Compile("SMALLICONFAMILY \"s.bmp\" \"\" \"s.bmp\" \"s.bmp\" FORCECOMPRESS\n", true,
                {{"s.bmp", WriteBmp(image)}});
    ASSERT_TRUE(compiled.status.IsOk()) << compiled.status.GetError().message;
    const std::string family = compiled.host.Data("tAIB", 1001);
    EXPECT_EQ(family.size() % 2, 0u);
    auto members = DecodeBitmapFamily(family);
    ASSERT_TRUE(members);
    // The empty second name leaves out that depth instead of encoding it.
    ASSERT_EQ(members->size(), 3u);  // the empty slot is left out
    size_t offset = 0;
    for (size_t i = 0; i < members->size(); ++i) {
        const DecodedBitmap& m = (*members)[i];
        EXPECT_EQ(m.flags, 0x8000) << "member " << i;
        // The size word says how long the compressed data is.
        const size_t data_length = (static_cast<unsigned char>(family[offset + 16]) << 8) |
                                   static_cast<unsigned char>(family[offset + 17]);
        if (i + 1 < members->size()) {
            // Four units cover the 16-byte header, and the data length rounds up to whole 4-byte
            // units; for example, 30 data bytes give 4 + 8 = 12 units, or 48 bytes.
            EXPECT_EQ(m.next_depth_offset, static_cast<int>(4 + (data_length + 3) / 4));
        }
        // Follows the chain in the same way as the decoder, so the size word of the next member is
        // read from its real start.
        offset += 4 * static_cast<size_t>(m.next_depth_offset);
    }
}

// Keeps the top 5, 6 and 5 bits of red, green and blue in bits 11–15, 5–10 and 0–4; for example,
// 0xFF0000 becomes 0xF800.
uint32_t Rgb565(Rgb c) {
    return ((c.red >> 3) << 11) | ((c.green >> 2) << 5) | (c.blue >> 3);
}

TEST(RoundTrip, EveryDepthDecodesToTheConvertedPicture) {
    // The pictures cover known colours, an odd width of 33, a flat wide picture that compresses
    // well, and a large noisy one that compresses badly.
    const RgbImage pictures[] = {FiveByThree(), Noise(33, 7, 3), Filled(160, 4, 0x123456),
                                 Noise(160, 160, 9)};
    for (const RgbImage& picture : pictures) {
        for (int depth : {1, 2, 4, 8, 16}) {
            for (auto compression : {pilrc::Compression::kNone, pilrc::Compression::kAlways}) {
                const std::string bitmap = Encode(picture, depth, compression);
                auto decoded = DecodeBitmap(bitmap);
                ASSERT_TRUE(decoded) << depth;
                EXPECT_EQ(decoded->width, picture.width);
                EXPECT_EQ(decoded->height, picture.height);
                std::vector<uint32_t> expected;
                for (const Rgb& c : picture.pixels) {
                    // At 16 bits each pixel should decode to its RGB565 value, and at lower depths
                    // to the nearest palette index, using the same search the encoder is expected
                    // to use.
                    expected.push_back(depth == 16
                                           ? Rgb565(c)
                                           : pilrc::NearestIndex(pilrc::PaletteForDepth(depth), c));
                }
                EXPECT_EQ(decoded->pixels, expected)
                    << picture.width << "x" << picture.height << " at " << depth << " bpp";
            }
        }
    }
}

TEST(RoundTrip, IconFamilyMembersDecodeToEachDepth) {
    const RgbImage picture = Noise(32, 22, 5);
    Compiled compiled = Compile("ICONFAMILY \"i.bmp\" \"i.bmp\" \"i.bmp\" \"i.bmp\" COMPRESS\n",
                                true, {{"i.bmp", WriteBmp(picture)}});
    ASSERT_TRUE(compiled.status.IsOk()) << compiled.status.GetError().message;
    // With COMPRESS, each of the four members must still decode, at its own depth, to the nearest
    // palette indices of the 32x22 noise picture.
    auto members = DecodeBitmapFamily(compiled.host.Data("tAIB", 1000));
    ASSERT_TRUE(members);
    ASSERT_EQ(members->size(), 4u);
    for (const DecodedBitmap& member : *members) {
        std::vector<uint32_t> expected;
        for (const Rgb& c : picture.pixels) {
            expected.push_back(pilrc::NearestIndex(pilrc::PaletteForDepth(member.depth), c));
        }
        EXPECT_EQ(member.pixels, expected) << member.depth << " bpp";
    }
}

}  // namespace
}  // namespace kora::tools_test
