#pragma once

#include <cstdint>
#include <string>

namespace kora::pilrc {

// One compiled resource: its four-byte type, its ID and its bytes.
struct Resource {
    std::string type;
    uint16_t id = 0;
    std::string data;
};

// pilrc's output name: the type, the ID as four lower-case hexadecimal
// digits and ".bin" (tFRM03e8.bin). build-prc reads type and ID back from it.
std::string ResourceFileName(const std::string& type, uint16_t id);

// Palm OS cannot hold a resource larger than this.
inline constexpr size_t kMaxResourceSize = 65535;

}  // namespace kora::pilrc
