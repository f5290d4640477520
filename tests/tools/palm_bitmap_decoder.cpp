/*
 * Decodes Palm bitmaps independently, to check the encoder's output. DecodeBitmap reads the
 * big-endian 16-byte header at an offset, then an optional 8-byte direct-colour block, then either
 * raw rows or scanline-compressed rows, which Decompress expands. Finally it unpacks each row into
 * one value per pixel. DecodeBitmapFamily calls DecodeBitmap repeatedly, stepping by each member's
 * next-depth offset until that offset is zero. Any inconsistency, such as a short buffer, leftover
 * compressed bytes or a repeat on the first row, yields nullopt for the whole result.
 */
#include "tests/tools/palm_bitmap_decoder.h"

namespace kora::tools_test {

namespace {

// Reads a big-endian 16-bit value. For example, bytes 0x01 0x40 give 320. The caller must ensure
// at + 1 is in range.
uint32_t U16(std::string_view b, size_t at) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 8) |
           static_cast<unsigned char>(b[at + 1]);
}

// Undoes scanline compression: each flag bit says whether the byte is
// stored or repeated from the row above.
std::optional<std::string> Decompress(std::string_view in, size_t row_bytes, size_t rows) {
    // The output is preallocated as zeros, so a repeated byte can be copied from the byte exactly
    // row_bytes earlier.
    std::string out(row_bytes * rows, '\0');
    size_t at = 0;
    for (size_t row = 0; row < rows; ++row) {
        // Each group of up to 8 bytes has one flag byte, most significant bit first. With
        // row_bytes 10, the groups start at 0 and 8, and the second flag byte uses only its top
        // two bits.
        for (size_t group = 0; group < row_bytes; group += 8) {
            if (at >= in.size()) return std::nullopt;
            const auto flags = static_cast<unsigned char>(in[at++]);
            for (size_t k = 0; k < 8 && group + k < row_bytes; ++k) {
                const size_t target = row * row_bytes + group + k;
                if (flags & (0x80 >> k)) {
                    if (at >= in.size()) return std::nullopt;
                    out[target] = in[at++];
                } else {
                    // The first row has no row above it, so any clear flag bit there makes the
                    // data inconsistent.
                    if (row == 0) return std::nullopt;
                    out[target] = out[target - row_bytes];
                }
            }
        }
    }
    // Trailing bytes beyond what the rows consume are rejected, so a size word that is too large
    // is caught.
    if (at != in.size()) return std::nullopt;
    return out;
}

}  // namespace

std::optional<DecodedBitmap> DecodeBitmap(std::string_view resource, size_t offset) {
    // The 16 header bytes must be present before any field is read. Later sizes are checked
    // against r, which starts at the header.
    if (resource.size() < offset + 16) return std::nullopt;
    const std::string_view r = resource.substr(offset);
    DecodedBitmap bitmap;
    bitmap.width = static_cast<int>(U16(r, 0));
    bitmap.height = static_cast<int>(U16(r, 2));
    bitmap.row_bytes = static_cast<int>(U16(r, 4));
    bitmap.flags = static_cast<uint16_t>(U16(r, 6));
    bitmap.depth = static_cast<unsigned char>(r[8]);
    bitmap.version = static_cast<unsigned char>(r[9]);
    bitmap.next_depth_offset = static_cast<int>(U16(r, 10));
    bitmap.transparent_index = static_cast<unsigned char>(r[12]);

    size_t at = 16;
    // With flag 0x0400 set, an 8-byte block follows the header and the pixel data starts at 24
    // instead of 16.
    if (bitmap.flags & 0x0400) {
        if (r.size() < at + 8) return std::nullopt;
        bitmap.direct_colour = std::string(r.substr(at, 8));
        at += 8;
    }
    const size_t size = static_cast<size_t>(bitmap.row_bytes) * bitmap.height;
    std::string pixels;
    if (bitmap.flags & 0x8000) {
        if (r.size() < at + 2) return std::nullopt;
        // The size word counts from the end of the header.
        const size_t end = 16 + U16(r, at);
        // For example, with no direct-colour block and a size word of 30, end is 46, and the
        // compressed bytes are r[18..46). An end before at + 2 would give a negative length.
        if (end > r.size() || end < at + 2) return std::nullopt;
        auto rows = Decompress(r.substr(at + 2, end - at - 2), bitmap.row_bytes, bitmap.height);
        if (!rows) return std::nullopt;
        pixels = *rows;
    } else {
        if (r.size() < at + size) return std::nullopt;
        pixels = std::string(r.substr(at, size));
    }
    for (int y = 0; y < bitmap.height; ++y) {
        const std::string_view row =
            std::string_view(pixels).substr(static_cast<size_t>(y) * bitmap.row_bytes);
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.depth == 16) {
                bitmap.pixels.push_back(U16(row, 2 * static_cast<size_t>(x)));
            } else {
                // Pixels are packed from the high bits down. At depth 4 and x = 3, bit is 12, so
                // the code reads byte 1 and shifts by 8 - 4 - 4 = 0, which gives the low nibble.
                const int bit = x * bitmap.depth;
                const auto byte = static_cast<unsigned char>(row[bit / 8]);
                bitmap.pixels.push_back((byte >> (8 - bitmap.depth - bit % 8)) &
                                        ((1u << bitmap.depth) - 1));
            }
        }
    }
    return bitmap;
}

std::optional<std::vector<DecodedBitmap>> DecodeBitmapFamily(std::string_view resource) {
    std::vector<DecodedBitmap> members;
    size_t offset = 0;
    for (;;) {
        auto member = DecodeBitmap(resource, offset);
        if (!member) return std::nullopt;
        members.push_back(*member);
        // Zero ends the chain. Otherwise the offset is counted in 4-byte units from this member's
        // header, and it accumulates, so a chain running past the data ends in nullopt from
        // DecodeBitmap's size check.
        if (member->next_depth_offset == 0) break;
        offset += 4 * static_cast<size_t>(member->next_depth_offset);
    }
    return members;
}

}  // namespace kora::tools_test
