#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/result.h"
#include "tools/pilrc/rgb_image.h"

namespace kora::pilrc {

enum class Compression {
    kNone,
    // COMPRESS / AUTOCOMPRESS: compress only if that makes the data smaller.
    kIfSmaller,
    kAlways,
};

struct Transparency {
    enum class Kind { kNone, kIndex, kColour };
    Kind kind = Kind::kNone;
    uint8_t index = 0;
    Rgb colour;
};

struct BitmapOptions {
    int depth = 8;  // 1, 2, 4, 8 or 16 bits per pixel
    Compression compression = Compression::kNone;
    Transparency transparency;
};

// One Palm bitmap: the 16-byte header and what follows it (the direct-colour
// block of 16-bit bitmaps, the size word if compressed, the pixels).
struct EncodedBitmap {
    std::string header;
    std::string data;
};

tools::Result<EncodedBitmap> EncodeBitmap(const RgbImage& image, const BitmapOptions& options);

// A Tbmp resource: one bitmap padded to an even length.
std::string SingleBitmapResource(const EncodedBitmap& bitmap);

// A bitmap family (tAIB): members in the given order, each but the last
// pointing to the next one through its nextDepthOffset.
std::string BitmapFamilyResource(std::vector<EncodedBitmap> members);

}  // namespace kora::pilrc
