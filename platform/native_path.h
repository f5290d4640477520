#pragma once

#include <filesystem>
#include <string>

namespace kora {

// UTF-8 path text to and from the platform's own path form.
std::filesystem::path NativePath(const std::string& utf8);
std::string Utf8Path(const std::filesystem::path& path);

// Hidden and system files take no part in a listing.
bool IsHiddenFile(const std::filesystem::directory_entry& entry);

}  // namespace kora
