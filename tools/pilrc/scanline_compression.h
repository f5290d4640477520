#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kora::pilrc {

// Palm OS scanline compression of packed rows (`pixels` holds `row_bytes`
// bytes per row, top row first). Each row is cut into groups of eight bytes;
// a flag byte marks the bytes that differ from the row above (every byte of
// the first row), and only those follow it. The size word is not included.
std::string CompressScanlines(std::string_view pixels, size_t row_bytes);

}  // namespace kora::pilrc
