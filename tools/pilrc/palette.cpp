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

constexpr int kCubeStep = 51;
constexpr size_t kFirstNonCubeEntry = 215;
constexpr size_t kLastNonCubeEntry = 229;

// Palette index of each cube colour, by level index (0..5) of red, green and
// blue. Where a colour occurs more than once (black), the highest index is
// kept, as the nearest-colour rule would pick it.
struct CubeIndex {
    std::array<uint8_t, 216> index{};

    CubeIndex() {
        for (size_t i = 0; i < kSystemPalette.size(); ++i) {
            const Rgb& c = kSystemPalette[i];
            if (c.red % kCubeStep != 0 || c.green % kCubeStep != 0 || c.blue % kCubeStep != 0) {
                continue;
            }
            index[Slot(c.red / kCubeStep, c.green / kCubeStep, c.blue / kCubeStep)] =
                static_cast<uint8_t>(i);
        }
    }
    static size_t Slot(int r, int g, int b) { return static_cast<size_t>((r * 6 + g) * 6 + b); }
};

int Distance(const Rgb& a, const Rgb& b) {
    const int dr = a.red - b.red;
    const int dg = a.green - b.green;
    const int db = a.blue - b.blue;
    return dr * dr + dg * dg + db * db;
}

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

uint8_t NearestSystemIndex(Rgb colour) {
    static const CubeIndex cube;
    // Levels are 51 apart, an odd number, so no channel value is ever halfway
    // between two levels: the nearest cube colour is unique.
    const int r = (colour.red + kCubeStep / 2) / kCubeStep;
    const int g = (colour.green + kCubeStep / 2) / kCubeStep;
    const int b = (colour.blue + kCubeStep / 2) / kCubeStep;
    size_t best = cube.index[CubeIndex::Slot(r, g, b)];
    int best_distance = Distance(kSystemPalette[best], colour);
    // Only the colours outside the cube can be as near; they follow every
    // cube colour except black (kept at 255), so they win ties against it.
    for (size_t i = kLastNonCubeEntry + 1; i-- > kFirstNonCubeEntry;) {
        const int distance = Distance(kSystemPalette[i], colour);
        if (distance < best_distance || (distance == best_distance && i > best)) {
            best = i;
            best_distance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

}  // namespace kora::pilrc
