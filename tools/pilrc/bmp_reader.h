#pragma once

#include <string_view>

#include "common/result.h"
#include "rgb_image.h"

namespace kora::pilrc {

// Reads a Windows BMP file held in memory: 1, 4, 8, 16, 24 and 32 bits per
// pixel, uncompressed or with bit fields, bottom-up or top-down, with any
// info header of 40 bytes or more. RLE-compressed files are refused.
tools::Result<RgbImage> ReadBmp(std::string_view file);

// The largest width or height accepted; a Palm OS coordinate is a signed
// 16-bit number.
inline constexpr int kMaxPictureSide = 32767;

}  // namespace kora::pilrc
