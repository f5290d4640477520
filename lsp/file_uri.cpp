/*
 * Converts between "file:" URIs and local paths. PathFromUri removes the scheme and host, decodes
 * percent escapes and drops the slash in front of a drive letter. UriFromPath turns backslashes
 * into slashes, ensures a leading slash and escapes every byte outside letters, digits and
 * "-._~/".
 */
#include "lsp/file_uri.h"

#include <cctype>

namespace kora::lsp {
namespace {

// Either case is accepted; -1 makes the caller copy a malformed escape literally.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsDriveLetterPath(const std::string& path) {
    return path.size() >= 3 && path[0] == '/' &&
           std::isalpha(static_cast<unsigned char>(path[1])) && path[2] == ':';
}

}  // namespace

std::string PathFromUri(const std::string& uri) {
    static const std::string kScheme = "file://";
    if (uri.compare(0, kScheme.size(), kScheme) != 0) return {};
    std::string rest = uri.substr(kScheme.size());
    // "file://host/path": only the local host is read.
    const size_t slash = rest.find('/');
    if (slash == std::string::npos) return {};
    rest = rest.substr(slash);
    std::string path;
    for (size_t i = 0; i < rest.size(); ++i) {
        // Both hex digits must exist and be valid: "%2" at the end or "%zz" copies the '%' as it
        // stands.
        if (rest[i] == '%' && i + 2 < rest.size()) {
            const int high = HexValue(rest[i + 1]), low = HexValue(rest[i + 2]);
            if (high >= 0 && low >= 0) {
                path.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        path.push_back(rest[i]);
    }
    // "/c:/story.txt" becomes "c:/story.txt"; other paths keep their slash.
    if (IsDriveLetterPath(path)) path.erase(0, 1);
    return path;
}

std::string UriFromPath(const std::string& path) {
    std::string uri = "file://";
    std::string normal = path;
    for (char& c : normal)
        if (c == '\\') c = '/';
    if (normal.empty() || normal[0] != '/') uri += '/';
    static const char kHex[] = "0123456789ABCDEF";
    // Unsigned bytes let both nibbles index kHex; each UTF-8 byte is escaped alone.
    for (unsigned char c : normal) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            uri.push_back(static_cast<char>(c));
        } else {
            uri.push_back('%');
            uri.push_back(kHex[c >> 4]);
            uri.push_back(kHex[c & 15]);
        }
    }
    return uri;
}

}  // namespace kora::lsp
