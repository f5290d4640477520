#pragma once

#include <cstdint>
#include <string>

#include "rgb_image.h"

namespace kora::tools_test {

// How to store a picture as a BMP file, covering the variants found in the
// wild.
struct BmpFormat {
    int bit_count = 24;  // 1, 4, 8 (palette built from the picture), 16, 24 or 32
    bool top_down = false;
    uint32_t header_size = 40;
    // 16 and 32 bits: store with BI_BITFIELDS and these masks.
    bool bit_fields = false;
    uint32_t red_mask = 0, green_mask = 0, blue_mask = 0;
    // Extra bytes between the colour table and the pixels (bfOffBits says so).
    uint32_t gap = 0;
};

std::string WriteBmp(const pilrc::RgbImage& image, const BmpFormat& format = {});

// A picture from rows of colours written 0xRRGGBB, top row first.
pilrc::RgbImage MakeImage(int width, int height, std::initializer_list<uint32_t> colours);

}  // namespace kora::tools_test
