#include "compile/own_build.h"

#include <optional>

#include "platform/file_helpers.h"

namespace kora {
namespace {

// The Palm database header: a 32-byte zero-padded name, then the type at
// byte 60 and the creator at byte 64, four bytes each.
constexpr size_t kNameSize = 32;
constexpr size_t kTypeOffset = 60;
constexpr size_t kCreatorOffset = 64;
constexpr size_t kHeaderSize = 78;

}  // namespace

bool HeaderMatches(std::string_view header, const BuildIdentity& identity) {
    if (header.size() < kHeaderSize) return false;
    if (identity.name_bytes.empty() || identity.name_bytes.size() >= kNameSize) return false;
    const std::string_view name = header.substr(0, kNameSize);
    const size_t end = name.find('\0');
    if (end == std::string_view::npos || name.substr(0, end) != identity.name_bytes) return false;
    return header.substr(kTypeOffset, 4) == identity.type &&
           header.substr(kCreatorOffset, 4) == identity.creator;
}

bool IsEarlierBuild(const std::string& path, const BuildIdentity& identity) {
    std::string header;
    const FileStatus read = ReadFileInBlocks(
        path, [&](std::string_view bytes, bool, std::optional<size_t>) -> std::optional<size_t> {
            header.append(bytes.substr(0, kHeaderSize - header.size()));
            if (header.size() >= kHeaderSize) return std::nullopt;
            return bytes.size();
        });
    // Stopping the reading once the header is in is no failure of the file.
    (void)read;
    return HeaderMatches(header, identity);
}

}  // namespace kora
