// korac built without the story map (KORA_BUILD_STORYMAP off, no Graphviz).
#include <iostream>

#include "cli/map_command.h"
#include "cli/usage.h"

namespace kora::cli {

int RunMapCommand(const std::vector<std::string>&) {
    std::cerr << "korac: this korac was built without the story map (Graphviz)\n";
    return kExitMapFailed;
}

}  // namespace kora::cli
