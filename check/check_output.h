#pragma once

#include <string>

#include "scenario_check.h"

namespace kora {

// "FILE:LINE:COLUMN: error: MESSAGE [CODE]", without the column or the line
// when the finding has none, and the hint after " — ".
std::string FindingLine(const FileFinding& finding);

// "2 errors, 5 warnings" (singular for one).
std::string SummaryLine(const CheckReport& report);

// Every finding as one JSON array of objects: file, line, column, endColumn,
// severity, code, message, hint.
std::string FindingsJson(const CheckReport& report);

}  // namespace kora
