#pragma once

#include <string>
#include <vector>

#include "translator.h"

namespace kora::cli {

// A failed translation as one compiler-style line an editor can jump to,
// "SOURCE:LINE:COLUMN: error: TEXT" at the word that caused it, naming the
// label, file or command; without the column, or the line, when the error
// belongs to none. The source is read again for the place.
std::string TranslationDiagnostic(const std::string& source, const Translator& translator,
                                  const std::vector<std::string>& log_lines);

}  // namespace kora::cli
