#pragma once

#include "program_state.h"
#include "project.h"
#include "project_fields.h"
#include "translator.h"
#include "user_interface.h"

namespace kora {

// How a compile ended; the windows ignore it, the command line maps it to
// its exit status.
enum class CompileOutcome {
    kCheckFailed,
    kRefusedBusy,
    kTranslationFailed,
    kCancelled,
    kBuildFailed,
    kBuilt,
    kInterrupted,
};

// The compile command: the checks, the capture, the project save, then
// RunCompile with the translation, the tools, the clean-up and the report.
class Compiler {
  public:
    Compiler(ProgramState& state, ProjectFields& fields, ProjectCommands& project,
             UserInterface& ui, std::string program_folder)
        : state_(state),
          fields_(fields),
          project_(project),
          ui_(ui),
          program_folder_(std::move(program_folder)) {}

    CompileOutcome CompileProject();

    // The translator state of the last run (the translation window's).
    const Translator& LastTranslation() const { return translator_; }

  private:
    CompileOutcome RunCompile();

    ProgramState& state_;
    ProjectFields& fields_;
    ProjectCommands& project_;
    UserInterface& ui_;
    std::string program_folder_;
    Translator translator_{ui_.TranslationLog()};
};

}  // namespace kora
