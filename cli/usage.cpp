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
  korac build PROJECT [--standalone] [--overwrite] [--install]
      Compile a project into its PRC file, as the Compile button does: the
      checks, the project save, the translation, pilrc and build-prc from
      this program's folder, run in the source folder, and the clean-up.
      PROJECT is a project file (SOURCE.krv) or its source path. Messages go
      to standard error as the windows would show them.
      --standalone  build a standalone application (not stored in projects;
                    without it the build is a data database)
      --overwrite   replace an existing output file (otherwise: cancelled)
      --install     hand the finished PRC file to xdg-open
      When the project names a source that does not exist and the project
      file lies beside its own source, that source is used and a note says
      so; the bundled example builds wherever it is checked out.
      Ctrl-C during a tool run ends the tool, cleans up and exits with 130.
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
