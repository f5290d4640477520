#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "tools/pilrc/rgb_image.h"

namespace kora::pilrc {

extern const std::array<Rgb, 256> kSystemPalette;

// The palette of an indexed Palm bitmap depth: 1 (black and white), 2 (four
// greys), 4 (sixteen greys) or 8 (the system palette).
std::span<const Rgb> PaletteForDepth(int depth);

// Index of the palette entry nearest to `colour` by squared distance. On a
// tie the highest index wins, which is why black maps to 255 in the system
// palette.
uint8_t NearestIndex(std::span<const Rgb> palette, Rgb colour);

// NearestIndex(kSystemPalette, colour), found without searching all 256
// entries: the palette is the 6x6x6 cube of multiples of 51 plus fifteen
// other colours and repeated black, and the nearest cube colour can be found
// channel by channel.
uint8_t NearestSystemIndex(Rgb colour);

}  // namespace kora::pilrc
