#pragma once

#include <string>

namespace kora::lsp {

// A file path (UTF-8) from a "file:" URI, percent escapes decoded; a drive
// letter's URI ("file:///c%3A/story.txt") gives "c:/story.txt". Empty for
// another scheme.
std::string PathFromUri(const std::string& uri);

// The "file:" URI of a path, every byte outside the unreserved set escaped.
std::string UriFromPath(const std::string& path);

}  // namespace kora::lsp
