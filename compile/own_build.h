#pragma once

#include <string>
#include <string_view>

namespace kora {

inline constexpr const char* kApplicationType = "appl";
inline constexpr const char* kDataDatabaseType = "krLt";

// What a build of the project writes into its PRC's header: the database
// name (Shift-JIS bytes), its type ("appl" for a standalone application,
// "krLt" for a data database) and the creator ID.
struct BuildIdentity {
    std::string name_bytes;
    std::string type;
    std::string creator;
};

// True when the header bytes are those of a Palm database that bears the
// identity: an earlier build of the same project, which a rebuild may replace.
bool HeaderMatches(std::string_view header, const BuildIdentity& identity);

// True when the file at path is a Palm database bearing the identity; false
// for any other file and for a file that cannot be read.
bool IsEarlierBuild(const std::string& path, const BuildIdentity& identity);

}  // namespace kora
