#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/file_helpers.h"

#include "tools/common/result.h"
#include "tools/pilrc/rgb_image.h"

namespace kora::pilrc {

// Reads a Windows BMP file held in memory: 1, 4, 8, 16, 24 and 32 bits per
// pixel, uncompressed or with bit fields, bottom-up or top-down, with any
// info header of 40 bytes or more. RLE-compressed files are refused.
tools::Result<RgbImage> ReadBmp(std::string_view file);

// The largest width or height accepted; a Palm OS coordinate is a signed
// 16-bit number.
inline constexpr int kMaxPictureSide = 32767;

// The most pixels a picture may have. A bitmap resource holds at most 64 KB,
// and even one bit a pixel, compressed by scan lines at their best (one flag
// byte for eight unchanged bytes), needs a byte for 64 pixels: a picture of
// more pixels can never be built, and is refused before its rows are read.
inline constexpr size_t kMaxPicturePixels = size_t{64} * 65536;

// How many bytes from a BMP file's start its picture needs: the headers, the
// colour table and the pixel rows its header describes. `start` holds the
// file's first bytes (all of a shorter file); a file without the BMP
// signature needs only those first bytes, which say what it is.
size_t BmpBytesNeeded(std::string_view start);

// A BMP file's bytes as far as its picture needs them, never the rest of a
// larger file: a link to an endless device or a file of gigabytes costs no
// more than its header and the rows of a picture that can be built.
// The file's blocks come from `source`, the file system itself unless a
// caller reaches its files another way.
using BlockSource = std::function<FileStatus(const std::string& path, const BlockReader& take)>;
FileStatus ReadBmpFile(const std::string& path, std::string& bytes,
                       const BlockSource& source = ReadFileInBlocks);

}  // namespace kora::pilrc
