#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "cli/build_command.h"
#include "cli/check_command.h"
#include "cli/console.h"
#include "cli/dropped_file.h"
#include "cli/lsp_command.h"
#include "cli/map_command.h"
#include "cli/new_command.h"
#include "cli/paths_command.h"
#include "cli/translate_command.h"
#include "cli/usage.h"
#include "platform/file_helpers.h"
#include "platform/program_arguments.h"
#include "version.h"

namespace {

int RunKorac(int argc, char** argv) {
    using namespace kora::cli;
    PrepareConsoleText();
    std::vector<std::string> arguments = kora::ProgramArguments(argc, argv);
    if (arguments.empty()) {
        // The program double-clicked: its window explains itself and stays.
        if (ConsoleOpenedForKorac()) {
            std::cerr << ExplanationWithoutArgument();
            KeepConsoleForReading();
        } else {
            UsageError("no command given");
        }
        return kExitUsage;
    }
    // A file dropped onto korac in the file manager, or a project opened
    // through its file association, arrives as the only argument: a project
    // is built, anything else explained, and a window opened for korac stays
    // until it is read.
    if (arguments.size() == 1) {
        if (std::optional<DropPlan> drop = PlanForDrop(arguments[0])) {
            int status = kExitUsage;
            if (drop->project.empty())
                std::cerr << drop->explanation;
            else
                status = RunBuildCommand({drop->project});
            KeepConsoleForReading();
            return status;
        }
    }
    const std::string command = arguments[0];
    arguments.erase(arguments.begin());
    if (command == "--help" || command == "-h" || command == "/?" || command == "-?") {
        PrintHelp();
        return kExitSuccess;
    }
    if (command == "--version") {
        std::cout << kora::VersionMessage() << "\n";
        return kExitSuccess;
    }
    if (command == "help") {
        if (arguments.empty()) {
            PrintHelp();
            return kExitSuccess;
        }
        const bool about_help = arguments[0] == "--help" || arguments[0] == "-h";
        if (PrintCommandHelp(about_help ? command : arguments[0])) return kExitSuccess;
        UsageError("no command " + arguments[0]);
        return kExitUsage;
    }
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h") &&
        PrintCommandHelp(command)) {
        return kExitSuccess;
    }
    if (command == "new") return RunNewCommand(arguments);
    if (command == "translate") return RunTranslateCommand(arguments);
    if (command == "build") return RunBuildCommand(arguments);
    if (command == "check") return RunCheckCommand(arguments);
    if (command == "map") return RunMapCommand(arguments);
    if (command == "paths") return RunPathsCommand(arguments);
    if (command == "lsp") return RunLspCommand(arguments);
    UsageError("unknown command " + command);
    return kExitUsage;
}

}  // namespace

// Running out of memory anywhere (a damaged project's field of gigabytes, a
// picture beyond the memory there is) ends the command with a message;
// whatever was open is closed and the work folder removed on the way out.
int main(int argc, char** argv) {
    try {
        return RunKorac(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "korac: out of memory; stopped\n";
        return kora::cli::kExitOutOfMemory;
    }
}
