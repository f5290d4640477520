#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tools/pilrc/rgb_image.h"

namespace kora::lsp {

// The longest side, in pixels, of a picture shown in a hover.
inline constexpr int kPreviewSide = 80;
// Picture files larger than this are not opened for a hover.
inline constexpr std::uintmax_t kPreviewFileLimit = 4 * 1024 * 1024;

// A picture file as a hover shows it: its size and bits per pixel as the file
// gives them, and the picture scaled down to fit kPreviewSide, as PNG bytes
// (empty when the file could not be read as a picture).
struct PicturePreview {
    int Width = 0;
    int Height = 0;
    int Depth = 0;
    std::string Png;
};
std::optional<PicturePreview> PreviewPicture(const std::filesystem::path& path);

// The picture shrunk by a whole factor, each pixel the mean of the block it
// stands for, so that neither side exceeds side.
pilrc::RgbImage ShrinkToFit(const pilrc::RgbImage& image, int side);

// The picture as a PNG file's bytes (8-bit RGB), compressed by zlib.
std::string EncodePng(const pilrc::RgbImage& image);

// Base64 (RFC 4648, with padding), as a data: URI carries bytes.
std::string Base64(std::string_view bytes);

}  // namespace kora::lsp
