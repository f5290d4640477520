/*
 * Builds small test pictures and stores them as BMP files in a chosen layout. MakeImage turns a
 * list of 0xRRGGBB values into an RgbImage. WriteBmp first collects a palette when the layout
 * needs one, then packs the pixel rows, each padded to four bytes. It then assembles the file in
 * order: file header, info header, optional masks, colour table, optional gap and pixels. PutLe
 * and Channel are the byte-order and mask helpers that both the header and the pixel code use.
 */
#include "tests/support/bmp_writer.h"

#include <map>
#include <stdexcept>
#include <vector>

namespace kora::testing {

namespace {

// Appends the low `bytes` bytes of value, least significant first, as every BMP field is stored;
// e.g. 0x1234 with 2 bytes appends 0x34 then 0x12.
void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Scales an 8-bit channel into the bits a mask covers: shift is the position of the mask's lowest
// set bit and width the number of bits from there to its highest. E.g. mask 0x7C00 gives shift 10
// and width 5, so 0xFF becomes 0xFF >> 3 = 0x1F, then 0x7C00. Wider masks shift the value left,
// leaving the low bits zero. The zero-mask return is needed because the shift search below would
// not stop on it.
uint32_t Channel(uint8_t value, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    int width = 0;
    for (uint32_t m = mask >> shift; m != 0; m >>= 1) ++width;
    const uint32_t reduced = width >= 8 ? static_cast<uint32_t>(value) << (width - 8)
                                        : static_cast<uint32_t>(value) >> (8 - width);
    return (reduced << shift) & mask;
}

}  // namespace

// The colours fill the pixels in list order, so they must run row by row from the top; the count
// is checked only after all have been pushed.
pilrc::RgbImage MakeImage(int width, int height, std::initializer_list<uint32_t> colours) {
    pilrc::RgbImage image;
    image.width = width;
    image.height = height;
    for (uint32_t c : colours) {
        image.pixels.push_back(
            {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
    }
    if (image.pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        throw std::invalid_argument("MakeImage: wrong number of colours");
    }
    return image;
}

std::string WriteBmp(const pilrc::RgbImage& image, const BmpFormat& format) {
    const int bits = format.bit_count;
    std::vector<pilrc::Rgb> palette;
    std::map<uint32_t, uint32_t> index_of;
    // For 1, 4 and 8 bits, each distinct colour gets the next index in order of first appearance
    // in the pixels, so the first pixel's colour is index 0; more than 2^bits distinct colours
    // throws before anything is written.
    if (bits <= 8) {
        for (const pilrc::Rgb& c : image.pixels) {
            const uint32_t key = (c.red << 16) | (c.green << 8) | c.blue;
            if (index_of.try_emplace(key, static_cast<uint32_t>(palette.size())).second) {
                palette.push_back(c);
            }
        }
        if (palette.size() > (1u << bits))
            throw std::invalid_argument("WriteBmp: too many colours");
    }
    uint32_t red_mask = format.red_mask, green_mask = format.green_mask,
             blue_mask = format.blue_mask;
    // Without bit_fields the format's masks are replaced by the standard ones, 5-5-5 for 16 bits
    // and 8-8-8 for 32; with bit_fields the given masks are used and also written out.
    if (!format.bit_fields) {
        if (bits == 16) red_mask = 0x7C00, green_mask = 0x03E0, blue_mask = 0x001F;
        if (bits == 32) red_mask = 0xFF0000, green_mask = 0x00FF00, blue_mask = 0x0000FF;
    }

    // Rows are padded to a multiple of four bytes: width 3 at 24 bits is 72 bits, (72 + 31) / 32 *
    // 4 = 12 bytes, three of them padding.
    const size_t stride = (static_cast<size_t>(image.width) * bits + 31) / 32 * 4;
    std::string pixels;
    for (int row = 0; row < image.height; ++row) {
        // Bottom-up files, the default, store the picture's last row first.
        const int y = format.top_down ? row : image.height - 1 - row;
        std::string line(stride, '\0');
        for (int x = 0; x < image.width; ++x) {
            const pilrc::Rgb c = image.At(x, y);
            if (bits <= 8) {
                const uint32_t index = index_of[(c.red << 16) | (c.green << 8) | c.blue];
                // Indices are packed from the high bits of each byte: at 4 bits, x = 1 starts at
                // bit 4 and is shifted by 8 - 4 - 4 = 0 into the low nibble of byte 0.
                const size_t bit = static_cast<size_t>(x) * bits;
                line[bit / 8] = static_cast<char>(static_cast<unsigned char>(line[bit / 8]) |
                                                  (index << (8 - bits - bit % 8)));
            } else if (bits == 24) {
                line[3 * x] = static_cast<char>(c.blue);
                line[3 * x + 1] = static_cast<char>(c.green);
                line[3 * x + 2] = static_cast<char>(c.red);
            } else {
                // 16- and 32-bit pixels are composed through the masks and written little-endian
                // in bits / 8 bytes.
                const uint32_t value = Channel(c.red, red_mask) | Channel(c.green, green_mask) |
                                       Channel(c.blue, blue_mask);
                std::string packed;
                PutLe(packed, value, bits / 8);
                line.replace(static_cast<size_t>(x) * (bits / 8), packed.size(), packed);
            }
        }
        pixels += line;
    }

    std::string info;
    PutLe(info, format.header_size, 4);
    PutLe(info, static_cast<uint32_t>(image.width), 4);
    // A negative height marks a top-down file; the cast keeps its two's-complement bits.
    PutLe(info, static_cast<uint32_t>(format.top_down ? -image.height : image.height), 4);
    PutLe(info, 1, 2);
    PutLe(info, static_cast<uint32_t>(bits), 2);
    // Compression 3 is BI_BITFIELDS and 0 is BI_RGB.
    PutLe(info, format.bit_fields ? 3 : 0, 4);
    PutLe(info, static_cast<uint32_t>(pixels.size()), 4);
    // Resolution of 2835 pixels per metre, about 72 dpi, on both axes.
    PutLe(info, 2835, 4);
    PutLe(info, 2835, 4);
    // Colours used: zero for the non-palette forms, whose palette stays empty.
    PutLe(info, static_cast<uint32_t>(palette.size()), 4);
    PutLe(info, 0, 4);
    std::string masks;
    if (format.bit_fields) {
        PutLe(masks, red_mask, 4);
        PutLe(masks, green_mask, 4);
        PutLe(masks, blue_mask, 4);
    }
    // A header bigger than 40 bytes takes the masks inside it, and the rest of its extra room is
    // filled with zeros.
    if (format.header_size > 40) {
        // Larger headers hold the masks themselves, then colour-space data.
        std::string extra = masks;
        masks.clear();
        extra.resize(format.header_size - 40, '\0');
        info += extra;
    }
    std::string colour_table;
    for (const pilrc::Rgb& c : palette) {
        colour_table.push_back(static_cast<char>(c.blue));
        colour_table.push_back(static_cast<char>(c.green));
        colour_table.push_back(static_cast<char>(c.red));
        colour_table.push_back('\0');
    }
    // bfOffBits counts the 14-byte file header and everything before the pixels, the gap included;
    // the gap itself is filled with 0x55 bytes.
    const uint32_t offset =
        static_cast<uint32_t>(14 + info.size() + masks.size() + colour_table.size() + format.gap);
    std::string file = "BM";
    PutLe(file, static_cast<uint32_t>(offset + pixels.size()), 4);
    PutLe(file, 0, 4);
    PutLe(file, offset, 4);
    file += info + masks + colour_table + std::string(format.gap, '\x55') + pixels;
    return file;
}

}  // namespace kora::testing
