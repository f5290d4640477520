/*
 * Turns an RgbImage into a Palm OS bitmap. Pixels are packed either as palette indices at 1, 2, 4
 * or 8 bits, using the nearest palette colour, or as RGB565 words written high byte first.
 * EncodeBitmap then builds the data part and the 16-byte header separately; the data part holds
 * the direct-colour block, then either scanline-compressed rows with their size word or the raw
 * rows. Header and data are kept apart so BitmapFamilyResource can pad each member's data and
 * patch the header before joining them, while SingleBitmapResource simply joins one bitmap and
 * pads it. Row byte count, width, height and compressed size are each written as 16-bit values.
 */
#include "tools/pilrc/bitmap_encoder.h"

#include "tools/common/byte_writer.h"
#include "tools/pilrc/palette.h"
#include "tools/pilrc/scanline_compression.h"

namespace kora::pilrc {

namespace {

constexpr uint32_t kFlagCompressed = 0x8000;
constexpr uint32_t kFlagHasTransparency = 0x2000;
constexpr uint32_t kFlagDirectColor = 0x0400;
constexpr size_t kHeaderSize = 16;

// Rounds a row up to whole 16-bit words. Width 10 at depth 4 is 40 bits, (40+15)/16 = 3 words, so
// 6 bytes; width 10 at depth 16 gives 20 bytes.
size_t RowBytes(int width, int depth) {
    return (static_cast<size_t>(width) * static_cast<size_t>(depth) + 15) / 16 * 2;
}

// Keeps the top 5, 6 and 5 bits of red, green and blue. For example, red 0xFF, green 0x80 and blue
// 0x10 give 0xF800 | 0x400 | 0x02 = 0xFC02.
uint32_t Rgb565(Rgb c) {
    return (static_cast<uint32_t>(c.red & 0xF8) << 8) |
           (static_cast<uint32_t>(c.green & 0xFC) << 3) | (c.blue >> 3);
}

// The output starts all zero, so each pixel's index can be ORed into place. Depth 8 looks colours
// up with NearestSystemIndex; the other depths use NearestIndex over PaletteForDepth(depth).
std::string PackIndexed(const RgbImage& image, int depth, size_t row_bytes) {
    const std::span<const Rgb> palette = PaletteForDepth(depth);
    std::string out(row_bytes * static_cast<size_t>(image.height), '\0');
    // Neighbouring pixels are often of one colour: the last search is kept.
    Rgb last_colour = image.width > 0 && image.height > 0 ? image.At(0, 0) : Rgb{};
    // The first pixel's index is found up front so the cache is valid from x = 0. For an empty
    // image a default Rgb seeds it, and no pixel ever reads it.
    unsigned last_index =
        depth == 8 ? NearestSystemIndex(last_colour) : NearestIndex(palette, last_colour);
    for (int y = 0; y < image.height; ++y) {
        char* row = &out[static_cast<size_t>(y) * row_bytes];
        for (int x = 0; x < image.width; ++x) {
            const Rgb colour = image.At(x, y);
            if (colour != last_colour) {
                last_colour = colour;
                last_index =
                    depth == 8 ? NearestSystemIndex(colour) : NearestIndex(palette, colour);
            }
            const unsigned index = last_index;
            // The leftmost pixel takes the most significant bits of a byte.
            const size_t bit = static_cast<size_t>(x) * static_cast<size_t>(depth);
            // At depth 4, x = 2 is bit 8, byte 1, shift 4 (high nibble), and x = 3 is bit 12, byte
            // 1, shift 0 (low nibble). With depths 1, 2, 4 and 8 a pixel stays within one byte.
            const int shift = 8 - depth - static_cast<int>(bit % 8);
            row[bit / 8] =
                static_cast<char>(static_cast<unsigned char>(row[bit / 8]) | (index << shift));
        }
    }
    return out;
}

// At depth 16 RowBytes gives exactly 2 * width, so every byte of a row is written and no padding
// is left.
std::string PackDirect(const RgbImage& image, size_t row_bytes) {
    std::string out(row_bytes * static_cast<size_t>(image.height), '\0');
    for (int y = 0; y < image.height; ++y) {
        char* row = &out[static_cast<size_t>(y) * row_bytes];
        for (int x = 0; x < image.width; ++x) {
            const uint32_t value = Rgb565(image.At(x, y));
            row[2 * x] = static_cast<char>(value >> 8);
            row[2 * x + 1] = static_cast<char>(value & 0xFF);
        }
    }
    return out;
}

}  // namespace

// Pixels are packed before the data block is built. Transparency goes into the header's index byte
// for indexed depths, and into the direct-colour block for 16-bit bitmaps.
tools::Result<EncodedBitmap> EncodeBitmap(const RgbImage& image, const BitmapOptions& options) {
    const int depth = options.depth;
    const bool direct = depth == 16;
    const size_t row_bytes = RowBytes(image.width, depth);
    // row_bytes is written as a 16-bit header field, so wider rows are refused; at depth 16 a
    // width of 32768 gives 65536 bytes and fails here.
    if (row_bytes > 0xFFFF) {
        return tools::Error{"the picture is " + std::to_string(image.width) +
                            " pixels wide, too wide for a Palm OS bitmap"};
    }
    const std::string pixels =
        direct ? PackDirect(image, row_bytes) : PackIndexed(image, depth, row_bytes);

    uint32_t flags = 0;
    uint8_t transparent_index = 0;
    tools::ByteWriter data;
    // The direct-colour block is 8 bytes: the three channel bit counts, two zero bytes, then three
    // transparent-colour bytes.
    if (direct) {
        data.AppendU8(5);  // red, green and blue bits
        data.AppendU8(6);
        data.AppendU8(5);
        data.AppendU8(0);
        data.AppendU8(0);
        if (options.transparency.kind == Transparency::Kind::kColour) {
            // The transparent colour is kept at full 8-bit precision.
            flags |= kFlagHasTransparency;
            data.AppendU8(options.transparency.colour.red);
            data.AppendU8(options.transparency.colour.green);
            data.AppendU8(options.transparency.colour.blue);
        } else {
            // TRANSPARENTINDEX means nothing to a direct-colour bitmap.
            data.AppendZeros(3);
        }
    } else if (options.transparency.kind == Transparency::Kind::kIndex) {
        flags |= kFlagHasTransparency;
        transparent_index = options.transparency.index;
    } else if (options.transparency.kind == Transparency::Kind::kColour) {
        flags |= kFlagHasTransparency;
        // A TRANSPARENT colour on an indexed bitmap becomes the index of the palette entry nearest
        // to it at this depth.
        transparent_index = NearestIndex(PaletteForDepth(depth), options.transparency.colour);
    }

    bool compressed = false;
    if (options.compression != Compression::kNone) {
        std::string rows = CompressScanlines(pixels, row_bytes);
        // The size word counts itself and, for 16-bit bitmaps, the
        // direct-colour block before it.
        const size_t size = data.Size() + 2 + rows.size();
        const size_t raw_size = data.Size() + pixels.size();
        // With kIfSmaller the compressed form is kept only when it is strictly smaller. Against
        // 300 raw bytes at 8 bits, 2 + 290 = 292 keeps compression, but 2 + 299 = 301 does not.
        if (options.compression == Compression::kAlways || size < raw_size) {
            // Only the compressed form has a 16-bit size word, so the limit is checked once
            // compression has been chosen.
            if (size > 0xFFFF) {
                return tools::Error{"the compressed picture is " + std::to_string(size) +
                                    " bytes, more than a Palm OS bitmap holds"};
            }
            compressed = true;
            flags |= kFlagCompressed;
            data.AppendU16(static_cast<uint32_t>(size));
            data.AppendBytes(rows);
        }
    }
    if (!compressed) data.AppendBytes(pixels);
    if (direct) flags |= kFlagDirectColor;

    tools::ByteWriter header;
    // The header is 16 bytes: width, height, row bytes, flags, depth, version, next-depth offset
    // at bytes 10 and 11, transparent index, compression type and a zero word.
    // BitmapFamilyResource later overwrites bytes 10 and 11.
    header.AppendU16(static_cast<uint32_t>(image.width));
    header.AppendU16(static_cast<uint32_t>(image.height));
    header.AppendU16(static_cast<uint32_t>(row_bytes));
    header.AppendU16(flags);
    header.AppendU8(static_cast<uint32_t>(depth));
    header.AppendU8(depth >= 8 ? 2 : 1);  // version
    header.AppendU16(0);                  // nextDepthOffset, set by a family
    header.AppendU8(transparent_index);
    header.AppendU8(0);  // compression type: scanline
    header.AppendU16(0);
    return EncodedBitmap{header.Take(), data.Take()};
}

std::string SingleBitmapResource(const EncodedBitmap& bitmap) {
    tools::ByteWriter out;
    out.AppendBytes(bitmap.header);
    out.AppendBytes(bitmap.data);
    out.PadToEven();
    return out.Take();
}

// Members are taken by value because each one is padded and patched in place before it is written.
std::string BitmapFamilyResource(std::vector<EncodedBitmap> members) {
    tools::ByteWriter out;
    for (size_t i = 0; i < members.size(); ++i) {
        EncodedBitmap& member = members[i];
        const bool last = i + 1 == members.size();
        if (!last) {
            while (member.data.size() % 4 != 0) member.data.push_back('\0');
            // Counted in 4-byte units from the start of this header.
            const size_t next = (kHeaderSize + member.data.size()) / 4;
            // The offset is stored high byte first; the last member keeps the 0 that EncodeBitmap
            // wrote.
            member.header[10] = static_cast<char>((next >> 8) & 0xFF);
            member.header[11] = static_cast<char>(next & 0xFF);
        }
        out.AppendBytes(member.header);
        out.AppendBytes(member.data);
    }
    out.PadToEven();
    return out.Take();
}

}  // namespace kora::pilrc
