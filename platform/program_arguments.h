#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kora {

// The program's arguments after its own name. POSIX hands them over as bytes,
// taken as they are. Windows keeps the command line as Unicode text: it is
// read from there and converted to UTF-8, so that a name the system's code
// page cannot hold still arrives whole.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Text in Shift-JIS that one of our programs passes to a tool as an argument
// (the name on the handheld). On POSIX the bytes themselves travel; on
// Windows arguments are Unicode text, so the sender converts from Shift-JIS
// and the receiver converts back, refusing a character Shift-JIS cannot hold.
std::string ShiftJisToArgument(const std::string& shift_jis);
std::optional<std::string> ShiftJisFromArgument(const std::string& argument);

}  // namespace kora
