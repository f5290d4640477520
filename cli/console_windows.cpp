#include <windows.h>

#include <iostream>
#include <string>

#include "console.h"

namespace kora::cli {

// A console that korac alone is attached to was opened for korac and closes
// with it; one shared with a command prompt stays.
void KeepConsoleForReading() {
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) != 1) return;
    std::cerr << "korac: press Enter to close this window\n";
    std::string line;
    std::getline(std::cin, line);
}

}  // namespace kora::cli
