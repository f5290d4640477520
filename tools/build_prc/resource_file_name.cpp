/*
 * Derives a resource's type and ID from its file name and sorts input files by suffix. BaseName
 * drops any folder part, splitting on either a slash or a backslash.
 */
#include "tools/build_prc/resource_file_name.h"

#include "platform/text_suffix.h"

namespace kora::prc {

namespace {

// Returns -1 for any character that is not a hexadecimal digit of either case.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string_view BaseName(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

InputKind InputKindOf(std::string_view path) {
    if (EndsWithIgnoringAsciiCase(path, ".bin") || EndsWithIgnoringAsciiCase(path, ".grc")) {
        return InputKind::kRawResource;
    }
    return InputKind::kUnsupported;
}

tools::Result<ResourceKey> ResourceKeyFromFileName(std::string_view path) {
    const std::string_view base = BaseName(path);
    // The stem ends at the first dot, or is the whole base name when there is no dot.
    const std::string_view stem = base.substr(0, base.find('.'));
    const auto refuse = [&] {
        return tools::Error{"cannot tell the resource type and ID from the file name '" +
                            std::string(base) +
                            "' (expected four characters and four hexadecimal digits, "
                            "as in tFRM03e8.bin)"};
    };
    if (stem.size() != 8) return refuse();
    ResourceKey key;
    key.type = std::string(stem.substr(0, 4));
    uint32_t id = 0;
    for (char c : stem.substr(4)) {
        const int digit = HexValue(c);
        if (digit < 0) return refuse();
        // Four hex digits give at most 0xFFFF, so the cast below loses nothing; tFRM03e8 yields
        // type tFRM and ID 1000.
        id = id * 16 + static_cast<uint32_t>(digit);
    }
    key.id = static_cast<uint16_t>(id);
    return key;
}

}  // namespace kora::prc
