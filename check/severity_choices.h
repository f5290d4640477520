#pragma once

#include <set>
#include <string>

#include "check/scenario_check.h"

namespace kora {

// What an author chose for warnings they write on purpose, by code: switched
// off, or raised to errors. Errors stay errors whatever is chosen, because a
// build stops at them.
struct SeverityChoices {
    std::set<std::string> Disabled;
    std::set<std::string> Raised;

    bool Empty() const { return Disabled.empty() && Raised.empty(); }
};

// Drops the warnings switched off and makes the raised ones errors.
void ApplySeverityChoices(const SeverityChoices& choices, CheckReport& report);

// The codes of a comma-separated list ("W-a,W-b"), blanks dropped.
std::set<std::string> CodeList(const std::string& text);

}  // namespace kora
