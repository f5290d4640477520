#include "cli/console.h"

namespace kora::cli {

// A terminal takes UTF-8 and outlives the programs it runs.
void PrepareConsoleText() {}

bool ConsoleOpenedForKorac() {
    return false;
}

void KeepConsoleForReading() {}

}  // namespace kora::cli
