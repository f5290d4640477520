#pragma once

#include <string>
#include <vector>

#include "translator.h"

namespace kora::cli {

// A failed translation as one compiler-style line, "SOURCE:LINE: error: TEXT"
// (without ":LINE" when the error belongs to no line), taken from the first
// line of the run's log.
std::string TranslationDiagnostic(const std::string& source, const Translator& translator,
                                  const std::vector<std::string>& log_lines);

}  // namespace kora::cli
