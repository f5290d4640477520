#pragma once

#include <string>

#include "translator/compile_settings.h"

namespace kora {

// The program-wide values, owned by the front end and passed to the core.
struct ProgramState {
    CompileSettings Settings;
    // Set while a compile runs; the other commands that would disturb it
    // refuse meanwhile.
    bool IsBusy = false;
    std::string CurrentProject;
    std::string CurrentFont;
};

}  // namespace kora
