// The reader's reasons for refusing a BMP reach the author in Japanese, and
// the two forms converters commonly write are named with how to save again.
#include "check/bmp_reasons.h"

#include <gtest/gtest.h>

#include "tests/support/bmp_writer.h"
#include "tools/pilrc/bmp_reader.h"

namespace kora {
namespace {

// Stores value little-endian in the four bytes from offset, the order BMP header fields use; for
// example 12 at offset 14 gives the bytes 0C 00 00 00. The caller must keep offset + 4 within the
// string.
void SetU32(std::string& bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

TEST(BmpReasonsTest, EveryRefusalIsToldInJapanese) {
    const std::string good = testing::WriteBmp(
        testing::PaintedImage(4, 2, [](int x, int) { return x % 2 ? 0xff0000u : 0x0000ffu; }), {8});
    struct Case {
        const char* name;
        std::string file;
        std::string message;
        bool says_how_to_save_uncompressed;
    };
    // Each broken file is a copy of the good one with one change, so that change alone is what the
    // reader refuses: offset 30 is the compression field, 14 the info header's size and 28 the
    // bits per pixel.
    std::string rle8 = good, rle4 = good, os2 = good, depth = good, truncated = good;
    SetU32(rle8, 30, 1);
    SetU32(rle4, 30, 2);
    SetU32(os2, 14, 12);
    depth[28] = 7;
    // Cutting the last four bytes leaves the headers whole but the pixel rows short.
    truncated.resize(truncated.size() - 4);
    const Case cases[] = {
        {"RLE8", rle8, "RLE圧縮 (RLE8) のBMPで、リソースコンパイラは読めません", true},
        {"RLE4", rle4, "RLE圧縮 (RLE4) のBMPで、リソースコンパイラは読めません", true},
        {"OS/2", os2, "OS/2 形式のBMPで、リソースコンパイラは読めません", true},
        {"7 bits", depth, "1 画素 7 ビットで、リソースコンパイラは読めません", false},
        {"cut short", truncated, "画素データが途中で切れています", false},
        {"two bytes", "BM", "BMPとして読めません（短すぎるか壊れています）", false},
    };
    for (const Case& c : cases) {
        auto read = pilrc::ReadBmp(c.file);
        ASSERT_FALSE(read.IsOk()) << c.name;
        const BmpReason reason = JapaneseBmpReason(c.file, read.GetError().message);
        EXPECT_EQ(reason.message, c.message) << c.name;
        EXPECT_FALSE(reason.hint.empty()) << c.name;
        // Only the three forms converters write carry the advice to save uncompressed in their
        // hint.
        EXPECT_EQ(reason.hint.find("-compress None") != std::string::npos,
                  c.says_how_to_save_uncompressed)
            << c.name;
    }
}

}  // namespace
}  // namespace kora
