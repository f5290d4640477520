/*
 * Turns the build-prc argument list into a BuildPrcCommand. Options are picked out wherever they
 * stand, and everything else is kept as positional arguments in their given order. The first three
 * positionals become the output path, name and creator, and any further ones become inputs.
 */
#include "tools/build_prc/command_line.h"

#include "platform/text_suffix.h"

namespace kora::prc {

namespace {

bool EndsWithPrc(const std::string& path) {
    return EndsWithIgnoringAsciiCase(path, ".prc");
}

}  // namespace

tools::Result<BuildPrcCommand> ParseBuildPrcArguments(const std::vector<std::string>& arguments) {
    BuildPrcCommand command;
    std::vector<std::string> positional;
    bool options_ended = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // After "--", every argument is positional, so an input whose name starts with a dash can
        // still be given.
        if (!options_ended && argument == "--") {
            options_ended = true;
        } else if (!options_ended && argument == "-t") {
            if (i + 1 >= arguments.size()) return tools::Error{"option -t needs a type"};
            command.type = arguments[++i];
        } else if (!options_ended && argument.size() > 1 && argument[0] == '-') {
            return tools::Error{"unknown option " + argument};
        } else {
            positional.push_back(argument);
        }
    }
    if (positional.size() < 3) return tools::Error{"missing arguments"};
    if (!EndsWithPrc(positional[0])) {
        return tools::Error{"the output file '" + positional[0] + "' must end in .prc"};
    }
    command.output_path = positional[0];
    command.name = positional[1];
    command.creator = positional[2];
    command.inputs.assign(positional.begin() + 3, positional.end());
    return command;
}

}  // namespace kora::prc
