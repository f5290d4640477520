#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "tools/pilrc/rgb_image.h"

namespace kora::testing {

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

// The picture as a BMP file of the given form. Throws std::invalid_argument
// when a palette form cannot hold the picture's colours.
std::string WriteBmp(const pilrc::RgbImage& image, const BmpFormat& format = {});

// A picture from rows of colours written 0xRRGGBB, top row first. Throws
// std::invalid_argument when the count of colours is not width x height.
pilrc::RgbImage MakeImage(int width, int height, std::initializer_list<uint32_t> colours);

// A picture whose colour at (x, y), y = 0 being the top row, colour_at
// gives as 0xRRGGBB.
template <typename ColourAt>
pilrc::RgbImage PaintedImage(int width, int height, ColourAt colour_at) {
    pilrc::RgbImage image{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t c = colour_at(x, y);
            image.pixels.push_back(pilrc::Rgb{static_cast<uint8_t>(c >> 16),
                                              static_cast<uint8_t>(c >> 8),
                                              static_cast<uint8_t>(c)});
        }
    }
    return image;
}

}  // namespace kora::testing
