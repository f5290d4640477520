#include "tools/pilrc/palette.h"

#include <algorithm>
#include <utility>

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

namespace {

// For each cube colour, the colours outside the cube that can be as near as
// it to some colour whose nearest cube colour it is, highest index first.
// Most cube colours have none, and the search ends at the cube.
struct NonCubeCandidates {
    std::array<std::array<uint8_t, kLastNonCubeEntry - kFirstNonCubeEntry + 1>, 216> entries{};
    std::array<uint8_t, 216> count{};

    explicit NonCubeCandidates(const CubeIndex& cube) {
        for (int r = 0; r < 6; ++r) {
            for (int g = 0; g < 6; ++g) {
                for (int b = 0; b < 6; ++b) {
                    const size_t slot = CubeIndex::Slot(r, g, b);
                    const Rgb& centre = kSystemPalette[cube.index[slot]];
                    for (size_t i = kLastNonCubeEntry + 1; i-- > kFirstNonCubeEntry;) {
                        if (CanBeAsNear(kSystemPalette[i], centre)) {
                            entries[slot][count[slot]++] = static_cast<uint8_t>(i);
                        }
                    }
                }
            }
        }
    }

    // Whether some colour of the cube colour's cell (each channel within 25
    // of it) is at least as near to other as to the cube colour. The
    // difference of the squared distances is linear in each channel, so its
    // least value lies at a corner of the cell.
    static bool CanBeAsNear(const Rgb& other, const Rgb& centre) {
        int least = 0;
        for (const auto& [o, c] : {std::pair<int, int>{other.red, centre.red},
                                   std::pair<int, int>{other.green, centre.green},
                                   std::pair<int, int>{other.blue, centre.blue}}) {
            const int low = std::max(0, c - kCubeStep / 2);
            const int high = std::min(255, c + kCubeStep / 2);
            const int x = c > o ? low : high;
            least += (x - o) * (x - o) - (x - c) * (x - c);
        }
        return least <= 0;
    }
};

}  // namespace

uint8_t NearestSystemIndex(Rgb colour) {
    static const CubeIndex cube;
    static const NonCubeCandidates candidates(cube);
    // Levels are 51 apart, an odd number, so no channel value is ever halfway
    // between two levels: the nearest cube colour is unique.
    const int r = (colour.red + kCubeStep / 2) / kCubeStep;
    const int g = (colour.green + kCubeStep / 2) / kCubeStep;
    const int b = (colour.blue + kCubeStep / 2) / kCubeStep;
    const size_t slot = CubeIndex::Slot(r, g, b);
    size_t best = cube.index[slot];
    int best_distance = Distance(kSystemPalette[best], colour);
    // Only the colours outside the cube can be as near; they follow every
    // cube colour except black (kept at 255), so they win ties against it.
    for (size_t k = 0; k < candidates.count[slot]; ++k) {
        const size_t i = candidates.entries[slot][k];
        const int distance = Distance(kSystemPalette[i], colour);
        if (distance < best_distance || (distance == best_distance && i > best)) {
            best = i;
            best_distance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

}  // namespace kora::pilrc
