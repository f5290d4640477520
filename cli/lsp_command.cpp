#include "cli/lsp_command.h"

#include <iostream>

#include "cli/usage.h"
#include "lsp/server_loop.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace kora::cli {

int RunLspCommand(const std::vector<std::string>& arguments) {
    // Editors start the server with --stdio; it is the only way it talks.
    for (const std::string& argument : arguments)
        if (argument != "--stdio") {
            UsageError("unknown option " + argument);
            return kExitUsage;
        }
#ifdef _WIN32
    // Content-Length counts bytes: no CR may be added or taken away.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::ios::sync_with_stdio(false);
    return lsp::ServeStreams(std::cin, std::cout);
}

}  // namespace kora::cli
