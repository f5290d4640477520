#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kora::tools_test {

// An independent reading of a Palm bitmap, written from the format notes
// rather than from the encoder, so that encoding and decoding can check each
// other.
struct DecodedBitmap {
    int width = 0;
    int height = 0;
    int row_bytes = 0;
    uint16_t flags = 0;
    int depth = 0;
    int version = 0;
    int next_depth_offset = 0;
    int transparent_index = 0;
    // Direct-colour block of a 16-bit bitmap (8 bytes), else empty.
    std::string direct_colour;
    // One value per pixel, top row first: a palette index, or RGB565.
    std::vector<uint32_t> pixels;
};

// Decodes the bitmap whose header starts at `offset`; nullopt if the bytes
// are not a consistent bitmap.
std::optional<DecodedBitmap> DecodeBitmap(std::string_view resource, size_t offset = 0);

// Follows the nextDepthOffset chain of a family (a Tbmp is a family of one).
std::optional<std::vector<DecodedBitmap>> DecodeBitmapFamily(std::string_view resource);

}  // namespace kora::tools_test
