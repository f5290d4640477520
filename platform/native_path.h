#pragma once

#include <filesystem>
#include <string>

namespace kora {

// UTF-8 path text to and from the platform's own path form.
std::filesystem::path NativePath(const std::string& utf8);
std::string Utf8Path(const std::filesystem::path& path);
// A folder's path, which may end in a separator, for the system's queries
// (exists, is a folder, same folder): Windows finds no folder named with a
// trailing separator, so there it goes.
std::filesystem::path NativeFolderPath(const std::string& utf8);

// Hidden and system files take no part in a listing.
bool IsHiddenFile(const std::filesystem::directory_entry& entry);

}  // namespace kora
