// Writes the arguments it was started with to the file named by its first
// argument, each ended by a NUL byte; the second one is taken back from its
// form as a tool argument to Shift-JIS, as build-prc takes the name on the
// handheld.
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/native_path.h"
#include "platform/program_arguments.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = kora::ProgramArguments(argc, argv);
    if (arguments.size() < 2) return 2;
    std::ofstream out(kora::NativePath(arguments[0]), std::ios::binary);
    const std::optional<std::string> name = kora::ShiftJisFromArgument(arguments[1]);
    if (!name) return 3;
    out << *name << '\0';
    for (size_t i = 2; i < arguments.size(); ++i) out << arguments[i] << '\0';
    return out ? 0 : 1;
}
