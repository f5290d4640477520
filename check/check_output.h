#pragma once

#include <string>

#include "check/finding_line.h"
#include "check/scenario_check.h"

namespace kora {

// "2 errors, 5 warnings" (singular for one).
std::string SummaryLine(const CheckReport& report);

// Every finding as one JSON array of objects: file, line, column, endColumn,
// severity, code, message, hint.
std::string FindingsJson(const CheckReport& report);

}  // namespace kora
