/*
 * Encodes rows by comparing each byte with the byte at the same place in the row above. Each group
 * of up to eight bytes is written as a flag byte followed by only the bytes that changed.
 */
#include "tools/pilrc/scanline_compression.h"

namespace kora::pilrc {

std::string CompressScanlines(std::string_view pixels, size_t row_bytes) {
    std::string out;
    // A row width of 0 gives empty output, and the row loop could not advance without this check.
    if (row_bytes == 0) return out;
    out.reserve(pixels.size() + pixels.size() / 8 + 1);
    for (size_t row = 0; row * row_bytes < pixels.size(); ++row) {
        const size_t start = row * row_bytes;
        for (size_t group = 0; group < row_bytes; group += 8) {
            const size_t flag_at = out.size();
            out.push_back('\0');
            unsigned flags = 0;
            for (size_t k = 0; k < 8 && group + k < row_bytes; ++k) {
                const char byte = pixels[start + group + k];
                if (row == 0 || byte != pixels[start - row_bytes + group + k]) {
                    // Bit 7 marks the group's first byte: k = 2 sets 0x20.
                    flags |= 0x80u >> k;
                    out.push_back(byte);
                }
            }
            // The flag byte is reserved first and patched afterwards, because it must precede the
            // bytes it marks.
            out[flag_at] = static_cast<char>(flags);
        }
    }
    return out;
}

}  // namespace kora::pilrc
