#include "palette.h"

namespace kora::pilrc {

namespace {

constexpr std::array<Rgb, 2> kMonochrome = {{{255, 255, 255}, {0, 0, 0}}};
constexpr std::array<Rgb, 4> kGrey4 = {
    {{255, 255, 255}, {192, 192, 192}, {128, 128, 128}, {0, 0, 0}}};

constexpr std::array<Rgb, 16> MakeGrey16() {
    std::array<Rgb, 16> palette{};
    for (int i = 0; i < 16; ++i) {
        const auto level = static_cast<uint8_t>(255 - 17 * i);
        palette[i] = {level, level, level};
    }
    return palette;
}

constexpr std::array<Rgb, 16> kGrey16 = MakeGrey16();

}  // namespace

std::span<const Rgb> PaletteForDepth(int depth) {
    switch (depth) {
        case 1:
            return kMonochrome;
        case 2:
            return kGrey4;
        case 4:
            return kGrey16;
        default:
            return kSystemPalette;
    }
}

uint8_t NearestIndex(std::span<const Rgb> palette, Rgb colour) {
    size_t best = palette.size() - 1;
    int best_distance = -1;
    for (size_t i = palette.size(); i-- > 0;) {
        const int dr = palette[i].red - colour.red;
        const int dg = palette[i].green - colour.green;
        const int db = palette[i].blue - colour.blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
            if (distance == 0) break;
        }
    }
    return static_cast<uint8_t>(best);
}

}  // namespace kora::pilrc
