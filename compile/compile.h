#pragma once

#include "compile/compile_request.h"
#include "platform/file_system.h"

namespace kora {

// One compile: the folder lock, the project save, the translation, the
// picture check, the tools, the clean-up and the report. It keeps no state
// between runs, so one Compiler may run several compiles at once, each on
// its own thread with its own observer.
class Compiler {
  public:
    explicit Compiler(FileSystem& files = RealFileSystem()) : files_(files) {}

    CompileResult Run(const CompileRequest& request, CompileObserver& observer,
                      StopToken stop) const;

  private:
    FileSystem& files_;
};

}  // namespace kora
