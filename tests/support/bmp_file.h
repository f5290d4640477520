#pragma once

#include <cstdint>
#include <string>

namespace kora::testing {

// A 24-bit BMP file, rows stored bottom-up and padded to four bytes; each
// pixel is the colour 0xRRGGBB that colour_at(x, y) gives, y = 0 being the
// top row.
template <typename ColourAt>
std::string Bmp24(int width, int height, ColourAt colour_at) {
    auto put = [](std::string& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    const int stride = (width * 3 + 3) / 4 * 4;
    std::string file = "BM";
    put(file, static_cast<uint32_t>(54 + stride * height), 4);
    put(file, 0, 4);
    put(file, 54, 4);
    put(file, 40, 4);
    put(file, static_cast<uint32_t>(width), 4);
    put(file, static_cast<uint32_t>(height), 4);
    put(file, 1, 2);
    put(file, 24, 2);
    for (int i = 0; i < 6; ++i) put(file, 0, 4);
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) put(row, colour_at(x, y), 3);
        row.resize(static_cast<size_t>(stride), '\0');
        file += row;
    }
    return file;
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
