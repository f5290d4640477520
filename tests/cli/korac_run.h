#pragma once

#include <string>
#include <vector>

#include "tests/support/test_platform.h"

namespace kora::testing {

// korac (the build under test) run with the arguments after its name, in
// `folder` (the test's own when empty), its two output streams apart.
inline ProgramRun RunKorac(const std::vector<std::string>& arguments,
                           const std::string& folder = "") {
    return RunProgram(KORA_KORAC, arguments, folder);
}

}  // namespace kora::testing
