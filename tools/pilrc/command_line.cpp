/*
 * Parses the pilrc argument list into a PilrcCommand. The options -q, -Fj, -L, -I and -o are
 * recognised until "--", and every other word is positional: the script path and then an optional
 * output folder. -L and -I may repeat and accumulate. -o may be combined with a second positional
 * only when both name the same folder.
 */
#include "tools/pilrc/command_line.h"

namespace kora::pilrc {

tools::Result<PilrcCommand> ParsePilrcArguments(const std::vector<std::string>& arguments) {
    PilrcCommand command;
    std::vector<std::string> positional;
    bool options_ended = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (options_ended) {
            positional.push_back(argument);
            continue;
        }
        // Takes the next argument as the option's value and moves i past it, so a value starting
        // with "-" is still taken, as in "-o -out".
        auto value = [&](std::string& into) -> tools::Status {
            if (i + 1 >= arguments.size())
                return tools::Error{"option " + argument + " needs a value"};
            into = arguments[++i];
            return tools::Status::Ok();
        };
        tools::Status status;
        if (argument == "--") {
            options_ended = true;
        } else if (argument == "-q") {
            command.quiet = true;
        } else if (argument == "-Fj") {
            command.script.japanese = true;
        } else if (argument == "-L") {
            std::string language;
            status = value(language);
            command.script.languages.push_back(language);
        } else if (argument == "-I") {
            std::string folder;
            status = value(folder);
            command.include_folders.push_back(folder);
        } else if (argument == "-o") {
            status = value(command.output_folder);
        } else if (argument.size() > 1 && argument[0] == '-') {
            return tools::Error{"unknown option " + argument};
        } else {
            positional.push_back(argument);
        }
        if (!status.IsOk()) return status.GetError();
    }
    // Exactly one or two positional arguments are accepted.
    if (positional.empty()) return tools::Error{"no resource script given"};
    if (positional.size() > 2) return tools::Error{"too many arguments"};
    command.script_path = positional[0];
    if (positional.size() == 2) {
        if (!command.output_folder.empty() && command.output_folder != positional[1]) {
            return tools::Error{"two output folders given (-o and " + positional[1] + ")"};
        }
        command.output_folder = positional[1];
    }
    return command;
}

}  // namespace kora::pilrc
