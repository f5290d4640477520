#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "translator/translator.h"

namespace kora::cli {

// A failed translation as one compiler-style line an editor can jump to,
// "SOURCE:LINE:COLUMN: error: TEXT" at the word that caused it, naming the
// label, file or command; without the column, or the line, when the error
// belongs to none. The place comes from the translation's findings.
// error_code and error_line are the translation's ErrorRisen and ErrorLine.
std::string TranslationDiagnostic(const std::string& source, int32_t error_code, int32_t error_line,
                                  const std::vector<Diagnostic>& findings,
                                  const std::vector<std::string>& log_lines);

}  // namespace kora::cli
