/*
 * Builds a resource's output file name from its type and its ID in hexadecimal.
 */
#include "tools/pilrc/resource.h"

#include <cstdio>

namespace kora::pilrc {

std::string ResourceFileName(const std::string& type, uint16_t id) {
    char digits[8];
    // A 16-bit ID needs at most four hex digits, so eight bytes always hold the digits and the
    // terminator.
    std::snprintf(digits, sizeof digits, "%04x", static_cast<unsigned>(id));
    return type + digits + ".bin";
}

}  // namespace kora::pilrc
