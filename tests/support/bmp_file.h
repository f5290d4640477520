#pragma once

#include <cstdint>
#include <string>

#include "tests/support/bmp_writer.h"

namespace kora::testing {

// A 24-bit BMP file; each pixel is the colour 0xRRGGBB that colour_at(x, y)
// gives, y = 0 being the top row.
template <typename ColourAt>
std::string Bmp24(int width, int height, ColourAt colour_at) {
    return WriteBmp(PaintedImage(width, height, colour_at));
}

// A picture of one colour.
inline std::string PlainBmp(int width, int height, uint32_t colour = 0x404040) {
    return Bmp24(width, height, [colour](int, int) { return colour; });
}

// A picture of pseudo-random colours, which no compression shrinks.
inline std::string NoiseBmp(int width, int height) {
    uint32_t state = 12345;
    return Bmp24(width, height, [&state](int, int) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) & 0xFFFFFF;
    });
}

}  // namespace kora::testing
