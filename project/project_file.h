#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_helpers.h"
#include "project/project_fields.h"

namespace kora {

// The project file: twelve Shift-JIS lines ended by CR LF, the ten texts in
// TextField order exactly as they stand, then the states of Color16 and
// Vertical, each as a blank, the digits and a blank.

// The bytes of the file for the fields as they now stand; nullopt when a
// field holds a character Shift-JIS cannot represent (no "?" is ever made).
std::optional<std::string> EncodeProjectFile(const ProjectFields& fields);

// The longest line a project file may hold, its line end not counted: far
// beyond any path or setting, and a damaged file's line of megabytes is a
// load error at that line, not a field handed to the tools.
inline constexpr size_t kProjectLineLimit = 65536;

// The project file's bytes as far as a project file can reach (twelve lines
// of the longest length and their ends); the rest of a larger file is never
// read.
FileStatus ReadProjectFile(const std::string& path, std::string& bytes);

// Why a project file did not load: the line (1 to 12; 0 for the file as a
// whole) and the reason, in words for the person.
struct ProjectFileFault {
    int line = 0;
    std::string reason;
};

// Fills the fields from the bytes, each as soon as its line is read, as the
// window does. False when the file is short, not Shift-JIS, or holds a state
// other than 0, 1 or 2, with the fault stored when one is asked for; the
// fields read before the fault keep their values.
bool DecodeProjectFile(std::string_view bytes, ProjectFields& fields,
                       ProjectFileFault* fault = nullptr);

// A state line (11 or 12) that does not begin with a number: it loads as 0,
// unchecked, and a save writes 0 in its place. text is the line as written,
// UTF-8 when it is Shift-JIS, its bytes otherwise.
struct StateLineWithoutNumber {
    int line = 0;
    std::string text;
};
std::vector<StateLineWithoutNumber> StateLinesWithoutNumbers(std::string_view bytes);

// Whose state a number line holds. The 16-bit colour line reads a number of
// 2 or more as unchecked; the vertical-writing line keeps 2, indeterminate.
enum class StateLine { kColour16, kVertical };

// The check state a number line gives, or nullopt when it is not 0, 1 or 2.
// The number at the start of the line counts (0 without one), blanks around
// it ignored, rounded to the nearest integer with halves to the even one.
std::optional<int> ReadStateLine(std::string_view line, StateLine which);

}  // namespace kora
