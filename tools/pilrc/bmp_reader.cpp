/*
 * Decodes a Windows BMP held in memory into an RgbImage, and limits how many bytes of a file are
 * read for one. ReadLayout checks the file and info headers and works out the colour table
 * position, the pixel row offset and stride, and the channel masks for 16- and 32-bit pixels.
 * ReadBmp then walks the rows, flipping bottom-up files so row 0 is the top, and maps each pixel
 * to RGB through the palette, the masks or the 24-bit byte order. BmpBytesNeeded estimates from
 * the first bytes how far into the file the picture reaches, and ReadBmpFile stops collecting
 * blocks once it holds that much.
 */
#include "tools/pilrc/bmp_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kora::pilrc {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitFields = 3;
constexpr uint32_t kBiAlphaBitFields = 6;

// Reads little-endian, as BMP fields are stored; the caller must keep offset + 1 within bytes.
uint32_t U16At(std::string_view bytes, size_t offset) {
    return static_cast<unsigned char>(bytes[offset]) |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + 1])) << 8;
}

uint32_t U32At(std::string_view bytes, size_t offset) {
    return U16At(bytes, offset) | U16At(bytes, offset + 2) << 16;
}

tools::Error Fail(std::string message) {
    return tools::Error{"BMP file: " + std::move(message)};
}

// One colour channel described by a bit mask.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // The shift is the lowest set bit, and bits counts from there up to the highest set bit. So
    // 0x03E0 gives shift 5 and bits 5, and a zero mask leaves bits at 0, which Extract turns into
    // 0.
    static Channel FromMask(uint32_t mask) {
        Channel channel;
        channel.mask = mask;
        if (mask == 0) return channel;
        while (((mask >> channel.shift) & 1) == 0) ++channel.shift;
        uint32_t rest = mask >> channel.shift;
        while (rest != 0) {
            ++channel.bits;
            rest >>= 1;
        }
        return channel;
    }

    // Widens the channel to 8 bits the way the original compiler widens 5-
    // and 6-bit values (v*8 + (v&7), v*4 + (v&3)), so that 16-bit pictures
    // give the same colours.
    uint8_t Extract(uint32_t pixel) const {
        if (bits == 0) return 0;
        const uint32_t value = (pixel & mask) >> shift;
        // A wider channel keeps its top 8 bits; a 10-bit value of 0x3FF becomes 0xFF.
        if (bits >= 8) return static_cast<uint8_t>(value >> (bits - 8));
        const int missing = 8 - bits;
        // A 5-bit value of 21 gives 21 << 3 = 168, ORed with 21 & 7 = 5, so 173.
        return static_cast<uint8_t>((value << missing) | (value & ((1u << missing) - 1)));
    }
};

// Everything ReadBmp needs. The height is stored positive, with top_down recording its sign.
// Channels are filled only for 16- and 32-bit pixels.
struct Layout {
    int width = 0;
    int height = 0;
    bool top_down = false;
    int bit_count = 0;
    uint32_t compression = 0;
    size_t palette_offset = 0;
    size_t palette_entries = 0;
    size_t pixel_offset = 0;
    size_t row_stride = 0;
    std::array<Channel, 3> channels;
};

tools::Result<Layout> ReadLayout(std::string_view file) {
    // The 14-byte file header plus the 4-byte info size must be present before any other field is
    // read.
    if (file.size() < kFileHeaderSize + 4 || file.substr(0, 2) != "BM") {
        return Fail("not a BMP file (no \"BM\" signature)");
    }
    const uint32_t info_size = U32At(file, kFileHeaderSize);
    if (info_size == 12) return Fail("OS/2 1.x BMP headers are not supported");
    if (info_size < 40) return Fail("unknown BMP header size " + std::to_string(info_size));
    // With at least a 40-byte info header present, the fields read next, up to the colours-used
    // count at offset 46, all lie within the file.
    if (file.size() < kFileHeaderSize + info_size) return Fail("the header is truncated");

    Layout layout;
    const auto width = static_cast<int32_t>(U32At(file, 18));
    const auto height = static_cast<int32_t>(U32At(file, 22));
    layout.bit_count = static_cast<int>(U16At(file, 28));
    layout.compression = U32At(file, 30);
    const uint32_t colours_used = U32At(file, 46);

    // INT32_MIN is refused because it cannot be negated; a negative height means the rows are
    // stored top row first.
    if (width <= 0 || height == 0 || height == INT32_MIN) {
        return Fail("invalid size " + std::to_string(width) + "x" + std::to_string(height));
    }
    layout.top_down = height < 0;
    layout.width = width;
    layout.height = height < 0 ? -height : height;
    if (layout.width > kMaxPictureSide || layout.height > kMaxPictureSide) {
        return Fail("the picture is " + std::to_string(layout.width) + "x" +
                    std::to_string(layout.height) + ", too large for a Palm OS bitmap");
    }

    // This check comes before any stride or data size is computed, so a picture the header
    // declares too large is refused without touching its rows.
    if (static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height) >
        kMaxPicturePixels) {
        return Fail("the picture is " + std::to_string(layout.width) + "x" +
                    std::to_string(layout.height) +
                    ", more pixels than a bitmap resource of 64 KB can hold");
    }

    if (layout.compression == kBiRle8 || layout.compression == kBiRle4) {
        return Fail("RLE-compressed BMP files are not supported; save the picture uncompressed");
    }
    const bool bit_fields =
        layout.compression == kBiBitFields || layout.compression == kBiAlphaBitFields;
    if (layout.compression != kBiRgb && !bit_fields) {
        return Fail("compression type " + std::to_string(layout.compression) +
                    " is not supported; save the picture uncompressed");
    }
    switch (layout.bit_count) {
        case 1:
        case 4:
        case 8:
            if (bit_fields) return Fail("bit fields need 16 or 32 bits per pixel");
            break;
        case 16:
        case 24:
        case 32:
            break;
        default:
            return Fail(std::to_string(layout.bit_count) +
                        " bits per pixel is not supported (use 1, 4, 8, 16, 24 or 32)");
    }
    if (bit_fields && layout.bit_count == 24)
        return Fail("bit fields need 16 or 32 bits per pixel");

    layout.palette_offset = kFileHeaderSize + info_size;
    if (bit_fields) {
        // With a 40-byte header the masks follow it; larger headers hold them.
        const size_t masks_offset = kFileHeaderSize + 40;
        if (file.size() < masks_offset + 12) return Fail("the colour masks are truncated");
        for (int c = 0; c < 3; ++c) {
            layout.channels[c] = Channel::FromMask(U32At(file, masks_offset + 4 * c));
        }
        // For example, a 40-byte header with masks puts the colour table at 14 + 40 + 12 = 66.
        if (info_size == 40) layout.palette_offset += 12;
    } else if (layout.bit_count == 16) {
        // Without bit fields, 16-bit pixels are 5-5-5 with the top bit unused, and 32-bit pixels
        // are 8-8-8 with the top byte unused.
        layout.channels = {Channel::FromMask(0x7C00), Channel::FromMask(0x03E0),
                           Channel::FromMask(0x001F)};
    } else if (layout.bit_count == 32) {
        layout.channels = {Channel::FromMask(0x00FF0000), Channel::FromMask(0x0000FF00),
                           Channel::FromMask(0x000000FF)};
    }

    if (layout.bit_count <= 8) {
        // A zero colours-used count means the full table for the depth, that is 2, 16 or 256
        // entries; a count above 256 is refused.
        layout.palette_entries = colours_used != 0 ? colours_used : (1u << layout.bit_count);
        if (layout.palette_entries > 256) {
            return Fail("the colour table has " + std::to_string(colours_used) + " entries");
        }
    } else {
        // For deeper pictures the table is never used for colour. A count is kept only up to 256,
        // so palette_end stays bounded, and its length is not checked.
        layout.palette_entries = colours_used <= 256 ? colours_used : 0;
    }
    const size_t palette_end = layout.palette_offset + 4 * layout.palette_entries;
    if (layout.bit_count <= 8 && file.size() < palette_end) {
        return Fail("the colour table is truncated");
    }

    // The file header's data offset is the authority; a writer that leaves it
    // at 0 gets the data right after the colour table.
    const uint32_t data_offset = U32At(file, 10);
    if (data_offset == 0) {
        layout.pixel_offset = palette_end;
    } else if (data_offset < kFileHeaderSize + 40) {
        return Fail("the pixel data offset " + std::to_string(data_offset) +
                    " points into the header");
    } else {
        layout.pixel_offset = data_offset;
    }

    // BMP rows are padded to 4 bytes. Width 10 at 24 bits is 240 bits, (240 + 31) / 32 = 8 words,
    // so 32 bytes; the last row needs only its 30 pixel bytes, not its padding.
    layout.row_stride =
        (static_cast<size_t>(layout.width) * static_cast<size_t>(layout.bit_count) + 31) / 32 * 4;
    const size_t last_row =
        (static_cast<size_t>(layout.width) * static_cast<size_t>(layout.bit_count) + 7) / 8;
    const size_t needed = layout.row_stride * static_cast<size_t>(layout.height - 1) + last_row;
    // The first test stops the subtraction from wrapping when the offset lies past the end of the
    // file.
    if (layout.pixel_offset > file.size() || file.size() - layout.pixel_offset < needed) {
        return Fail("the pixel data is truncated");
    }
    return layout;
}

}  // namespace

// Without 54 bytes and the BM signature, it asks for only 64 bytes.
size_t BmpBytesNeeded(std::string_view start) {
    // The largest file and info header, the bit-field masks and a colour
    // table of 256 entries: enough to read any header and table.
    constexpr size_t kHeaders = kFileHeaderSize + 124 + 12 + 4 * 256;
    constexpr size_t kSignatureBytes = 64;
    if (start.size() < kFileHeaderSize + 40 || start.substr(0, 2) != "BM") return kSignatureBytes;
    const auto width = static_cast<int32_t>(U32At(start, 18));
    auto height = static_cast<int32_t>(U32At(start, 22));
    // Uses the same sign handling as ReadLayout; INT32_MIN stays negative and is refused below.
    if (height < 0 && height != INT32_MIN) height = -height;
    const size_t bit_count = U16At(start, 28);
    if (width <= 0 || height <= 0 || bit_count == 0 || bit_count > 32 ||
        static_cast<size_t>(width) * static_cast<size_t>(height) > kMaxPicturePixels) {
        return kHeaders;  // the reader refuses the header itself
    }
    // Offsets taken from the file are capped at 65536 but never go below the fixed allowance
    // kHeaders, which is 14 + 124 + 12 + 1024 = 1174.
    const size_t headers =
        std::max<size_t>(kHeaders, std::min<size_t>(kFileHeaderSize + U32At(start, 14), 1 << 16));
    const size_t pixels_at = std::max<size_t>(headers, std::min<size_t>(U32At(start, 10), 1 << 16));
    const size_t row_stride = (static_cast<size_t>(width) * bit_count + 31) / 32 * 4;
    // A 100x50 picture at 8 bits with data at 1078 gives max(1174, 1078) = 1174, plus a stride of
    // 100 times 50 rows, so 6174.
    return pixels_at + row_stride * static_cast<size_t>(height);
}

// The limit is computed from the first block only. Each block adds just what is still needed, and
// the callback returns nullopt to stop once enough is held or the last block arrives.
FileStatus ReadBmpFile(const std::string& path, std::string& bytes, const BlockSource& source) {
    bytes.clear();
    std::optional<size_t> needed;
    return source(
        path,
        [&](std::string_view block, bool is_last, std::optional<size_t>) -> std::optional<size_t> {
            if (!needed) needed = BmpBytesNeeded(block);
            // The subtraction cannot wrap because bytes never grows past needed.
            bytes.append(block.substr(0, std::min(block.size(), *needed - bytes.size())));
            if (is_last || bytes.size() >= *needed) return std::nullopt;
            return block.size();
        });
}

tools::Result<RgbImage> ReadBmp(std::string_view file) {
    auto read = ReadLayout(file);
    if (!read.IsOk()) return read.GetError();
    const Layout& layout = read.Value();

    std::array<Rgb, 256> palette{};
    // BMP table entries are 4 bytes in blue, green, red, reserved order; entries beyond the table
    // keep their default value.
    for (size_t i = 0; i < layout.palette_entries && layout.bit_count <= 8; ++i) {
        const size_t at = layout.palette_offset + 4 * i;
        palette[i] = {static_cast<uint8_t>(file[at + 2]), static_cast<uint8_t>(file[at + 1]),
                      static_cast<uint8_t>(file[at])};
    }

    RgbImage image;
    image.width = layout.width;
    image.height = layout.height;
    image.pixels.resize(static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height));
    for (int y = 0; y < layout.height; ++y) {
        // Bottom-up files store the top row last, so output row y reads stored row height - 1 - y.
        const int stored_row = layout.top_down ? y : layout.height - 1 - y;
        const std::string_view row =
            file.substr(layout.pixel_offset + layout.row_stride * static_cast<size_t>(stored_row));
        Rgb* out = &image.pixels[static_cast<size_t>(y) * static_cast<size_t>(layout.width)];
        for (int x = 0; x < layout.width; ++x) {
            const auto ux = static_cast<size_t>(x);
            switch (layout.bit_count) {
                case 1:
                case 4:
                case 8: {
                    const size_t bit = ux * static_cast<size_t>(layout.bit_count);
                    const auto byte = static_cast<unsigned char>(row[bit / 8]);
                    // The bits run most significant first, as in PackIndexed; at 1 bit, x = 9 is
                    // byte 1 with shift 6.
                    const int shift = 8 - layout.bit_count - static_cast<int>(bit % 8);
                    const size_t index = (byte >> shift) & ((1u << layout.bit_count) - 1);
                    // An index beyond the table fails the whole read; with 2 entries in a 4-bit
                    // file, index 5 is refused.
                    if (index >= layout.palette_entries) {
                        return Fail("a pixel uses colour " + std::to_string(index) +
                                    " beyond the colour table");
                    }
                    out[x] = palette[index];
                    break;
                }
                case 16: {
                    const uint32_t pixel = U16At(row, 2 * ux);
                    out[x] = {layout.channels[0].Extract(pixel), layout.channels[1].Extract(pixel),
                              layout.channels[2].Extract(pixel)};
                    break;
                }
                case 24:
                    // 24-bit pixels are stored as blue, green, red.
                    out[x] = {static_cast<uint8_t>(row[3 * ux + 2]),
                              static_cast<uint8_t>(row[3 * ux + 1]),
                              static_cast<uint8_t>(row[3 * ux])};
                    break;
                case 32: {
                    const uint32_t pixel = U32At(row, 4 * ux);
                    out[x] = {layout.channels[0].Extract(pixel), layout.channels[1].Extract(pixel),
                              layout.channels[2].Extract(pixel)};
                    break;
                }
            }
        }
    }
    return image;
}

}  // namespace kora::pilrc
