#include "usage.h"

#include <iostream>

namespace kora::cli {

void UsageError(const std::string& message) {
    std::cerr << "korac: " << message << " (see korac --help)\n";
}

void PrintHelp() {
    std::cout <<
        R"(Usage:
  korac translate SOURCE [--scenario-name TEXT] [--author TEXT] [--date TEXT]
                  [--palm-name TEXT] [--large-icon FILE | --no-large-icon]
                  [--small-icon FILE] [--title-picture FILE | --no-title-picture]
                  [--vertical] [--color16]
      Translate a Shift-JIS scenario into its resource script SOURCE.RCP.
      Image files are looked up relative to the folder of SOURCE.
  korac --help | --version

Exit status:
  0    success
  2    wrong command line
  3    a check of the project failed
  4    the translation failed
  5    the PRC file was not built
  6    the compile was cancelled
  130  interrupted
)";
}

}  // namespace kora::cli
