#pragma once

#include <optional>
#include <string>
#include <vector>

#include "project/project_fields.h"

namespace kora {

// The longest name on the handheld: the box takes 29 characters, and the
// database name holds 31 bytes of Shift-JIS before its ending zero, of which
// the player's save database adds "_S": 29 bytes are left for the name.
inline constexpr size_t kPalmNameCharacterLimit = kPalmNameLimit;
inline constexpr size_t kPalmNameByteLimit = 29;

// The longest scenario name, author and date, in bytes of Shift-JIS. The
// name is the title form's title and, with the author and the date, a part
// of the copyright alert and of the first string table: 255 bytes each keeps
// every one of those resources far below their 64 KB, and is more than the
// 157-pixel title and the alert can show.
inline constexpr size_t kTitleTextByteLimit = 255;

// The message for the first field that breaks its bound, naming the field: a
// line break or another control character in a text (a line break alone in
// a file name), or more bytes than the field holds. nullopt when every field
// is within bounds. The name on the handheld has its own check.
std::optional<std::string> FieldOutOfBounds(const ProjectFields& fields);

// The same bound for one field's text, as a window checks it while it is
// typed; for the name on the handheld its Shift-JIS bytes count as well
// (kPalmNameByteLimit), which the compile checks with its own message.
std::optional<std::string> FieldTextOutOfBounds(TextField field, const std::string& text);

// True when the name on the handheld is too long or ends in "_S".
bool PalmNameRefused(const std::string& name);

// Where the compile writes the output: the output field as the absolute
// path it is, or relative to the source's folder. The one resolution of the
// name, for the existence question, the checks and the final move alike.
std::string OutputPath(const ProjectFields& fields);

// The message of the first check of a compile request that fails, in the
// fixed order of the checks; nullopt when every check passes. Nothing is
// changed: the write test makes a file of its own name in the output's
// folder and removes it again.
std::optional<std::string> FirstFailedCheck(const ProjectFields& fields);

// The message of every check that fails, in the same order, without the
// write test: nothing is written.
std::vector<std::string> AllFailedChecks(const ProjectFields& fields);

}  // namespace kora
