#pragma once

#include <string>

#include "finding_line.h"
#include "scenario_check.h"

namespace kora {

// "2 errors, 5 warnings" (singular for one).
std::string SummaryLine(const CheckReport& report);

// Every finding as one JSON array of objects: file, line, column, endColumn,
// severity, code, message, hint.
std::string FindingsJson(const CheckReport& report);

}  // namespace kora
