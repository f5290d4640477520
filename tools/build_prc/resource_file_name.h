#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/common/result.h"

namespace kora::prc {

struct ResourceKey {
    std::string type;  // four bytes
    uint16_t id = 0;
    auto operator<=>(const ResourceKey&) const = default;
};

// The type and ID a resource file name stands for: four characters and four
// hexadecimal digits before the first dot of the base name (tFRM03e8.bin,
// code0001.grc). Any other shape is an error rather than a guess.
tools::Result<ResourceKey> ResourceKeyFromFileName(std::string_view path);

enum class InputKind { kRawResource, kUnsupported };

// .bin and .grc files hold one raw resource each.
InputKind InputKindOf(std::string_view path);

std::string_view BaseName(std::string_view path);

}  // namespace kora::prc
