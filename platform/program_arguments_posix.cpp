/*
 * Passes arguments through as bytes: everything after the program's name is copied, and Shift-JIS
 * text needs no conversion in either direction.
 */
#include "platform/program_arguments.h"

namespace kora {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

std::string ShiftJisToArgument(const std::string& shift_jis) {
    return shift_jis;
}

std::optional<std::string> ShiftJisFromArgument(const std::string& argument) {
    return argument;
}

}  // namespace kora
