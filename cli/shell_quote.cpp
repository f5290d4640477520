#include "cli/shell_quote.h"

#include <string_view>

namespace kora::cli {
namespace {

// Characters no shell of either system treats specially; bytes of UTF-8
// characters (0x80 and above) are plain too.
bool IsPlain(unsigned char c) {
    if (c >= 0x80) return true;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
#ifdef _WIN32
    return std::string_view("-_./\\:@#$").find(static_cast<char>(c)) != std::string_view::npos;
#else
    return std::string_view("-_./:@+,=%").find(static_cast<char>(c)) != std::string_view::npos;
#endif
}

}  // namespace

std::string QuotedForShell(const std::string& path) {
    bool plain = !path.empty();
    for (char c : path) plain = plain && IsPlain(static_cast<unsigned char>(c));
    if (plain) return path;
#ifdef _WIN32
    // A Windows file name holds no double quote, so the quoted path needs no
    // escape.
    return "\"" + path + "\"";
#else
    std::string quoted = "'";
    for (char c : path) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
#endif
}

}  // namespace kora::cli
