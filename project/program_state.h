#pragma once

#include <string>

#include "compile_settings.h"

namespace kora {

// The program-wide values, owned by the front end and passed to the core.
struct ProgramState {
    CompileSettings Settings;  // holds IsBusy
    std::string CurrentProject;
    std::string CurrentFont;
};

}  // namespace kora
