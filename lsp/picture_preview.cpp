/*
 * Turns a BMP file into a small preview for a hover. PreviewPicture reads the file and takes its
 * width, height and depth from the header. When the file is within kPreviewFileLimit, it decodes
 * the image, shrinks it with ShrinkToFit to at most kPreviewSide pixels on the longest side, and
 * encodes it as an RGB PNG with zlib. Base64 turns bytes into text.
 */
#include "lsp/picture_preview.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "tools/pilrc/bmp_reader.h"

namespace kora::lsp {
namespace {

// A BMP's width, height and bits per pixel from its header; false when the
// bytes are no BMP.
bool ReadBmpHeader(std::string_view file, int& width, int& height, int& depth) {
    // 30 bytes cover the 14-byte file header and the fields read below; offset 14 holds the size
    // of the info header that follows.
    if (file.size() < 30 || file[0] != 'B' || file[1] != 'M') return false;
    const auto byte = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(file[at]));
    };
    const auto u16 = [&](size_t at) { return static_cast<int>(byte(at) | byte(at + 1) << 8); };
    const auto i32 = [&](size_t at) {
        return static_cast<int32_t>(byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 |
                                    byte(at + 3) << 24);
    };
    // A 12-byte info header stores width and height as 16-bit values; the larger form stores them
    // as signed 32-bit values, with a negative height for top-down rows, hence the abs.
    if (i32(14) == 12) {  // the OS/2 header
        width = u16(18);
        height = u16(20);
        depth = u16(24);
    } else {
        width = i32(18);
        height = std::abs(i32(22));
        depth = u16(28);
    }
    return true;
}

void AppendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
}

// A PNG chunk: its length, type, data and the CRC of type and data.
void AppendChunk(std::string& out, const char (&type)[5], std::string_view data) {
    AppendBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t crc_from = out.size();
    out.append(type, 4);
    out.append(data);
    // The CRC runs over the type and data only, not over the length field before them, as PNG
    // requires.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data() + crc_from),
                            static_cast<uInt>(out.size() - crc_from));
    AppendBigEndian(out, static_cast<uint32_t>(crc));
}

}  // namespace

pilrc::RgbImage ShrinkToFit(const pilrc::RgbImage& image, int side) {
    const int longest = std::max(image.width, image.height);
    if (longest <= side || side <= 0) return image;
    // The factor is longest divided by side, rounded up, so the result fits: a 500 by 300 image
    // with side 160 gives factor 4 and 125 by 75.
    const int factor = (longest + side - 1) / side;
    pilrc::RgbImage out;
    // The max keeps at least one pixel when a side is shorter than the factor.
    out.width = std::max(1, image.width / factor);
    out.height = std::max(1, image.height / factor);
    out.pixels.reserve(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            std::array<unsigned, 3> sum{};
            unsigned count = 0;
            // Each output pixel averages its factor-by-factor block; the bounds checks cut the
            // block at the image's edges, and count is at least one because the block's first
            // pixel is always inside.
            for (int dy = 0; dy < factor && y * factor + dy < image.height; ++dy)
                for (int dx = 0; dx < factor && x * factor + dx < image.width; ++dx) {
                    const pilrc::Rgb& p = image.At(x * factor + dx, y * factor + dy);
                    sum[0] += p.red;
                    sum[1] += p.green;
                    sum[2] += p.blue;
                    ++count;
                }
            out.pixels.push_back(pilrc::Rgb{static_cast<uint8_t>(sum[0] / count),
                                            static_cast<uint8_t>(sum[1] / count),
                                            static_cast<uint8_t>(sum[2] / count)});
        }
    return out;
}

std::string EncodePng(const pilrc::RgbImage& image) {
    // Each row: filter type 0 (none), then its pixels.
    std::string rows;
    rows.reserve(static_cast<size_t>(image.height) * (1 + 3 * static_cast<size_t>(image.width)));
    for (int y = 0; y < image.height; ++y) {
        rows += '\0';
        for (int x = 0; x < image.width; ++x) {
            const pilrc::Rgb& p = image.At(x, y);
            rows += static_cast<char>(p.red);
            rows += static_cast<char>(p.green);
            rows += static_cast<char>(p.blue);
        }
    }
    // compress2 writes a zlib stream, the form an IDAT chunk holds; compressBound sizes the buffer
    // for any input, and on failure the result is an empty string.
    uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                  reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    packed.resize(packed_size);

    std::string header;
    AppendBigEndian(header, static_cast<uint32_t>(image.width));
    AppendBigEndian(header, static_cast<uint32_t>(image.height));
    // 8 bits a sample, colour type 2 (RGB), deflate, adaptive filters, no
    // interlace.
    header += std::string("\x08\x02\x00\x00\x00", 5);

    std::string png("\x89PNG\r\n\x1A\n", 8);
    // IHDR must come first and IEND last; the whole image goes into a single IDAT chunk.
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", {});
    return png;
}

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes form a 24-bit group split into four 6-bit digits; missing bytes at the end
        // are zero and their digits become '=', so "Ma" encodes as "TWE=".
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<uint8_t>(bytes[i + 2]);
        out += kDigits[group >> 18 & 63];
        out += kDigits[group >> 12 & 63];
        out += i + 1 < bytes.size() ? kDigits[group >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
    }
    return out;
}

std::optional<PicturePreview> PreviewPicture(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    // A file too large to show is still described by its header.
    std::string file(size <= kPreviewFileLimit ? size : 64, '\0');
    if (!in.read(file.data(), static_cast<std::streamsize>(file.size()))) return std::nullopt;
    PicturePreview preview;
    if (!ReadBmpHeader(file, preview.Width, preview.Height, preview.Depth)) return std::nullopt;
    // A file over the limit returns its size and depth without a PNG, and so does a file that
    // ReadBmp cannot decode.
    if (size > kPreviewFileLimit) return preview;
    auto image = pilrc::ReadBmp(file);
    if (image.IsOk()) preview.Png = EncodePng(ShrinkToFit(image.Value(), kPreviewSide));
    return preview;
}

}  // namespace kora::lsp
