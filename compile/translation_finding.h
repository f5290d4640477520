#pragma once

#include <optional>
#include <string>
#include <vector>

#include "translator/translator.h"

namespace kora {

// The reader's finding behind a failed translation as one compiler-style
// line an editor can jump to, "SOURCE:LINE:COLUMN: error: TEXT" at the word
// that caused it, naming the label, file or command; nullopt when the error
// belongs to no line of the scenario. The place comes from the translation's
// own findings (its Model.Diagnostics, every finding up to the stop), read
// with the translation's settings; the source is not read again.
// code and error_line are the translation's ErrorRisen and ErrorLine.
std::optional<std::string> PlacedTranslationError(const std::string& source,
                                                  const std::vector<Diagnostic>& findings,
                                                  int32_t code, int32_t error_line);

}  // namespace kora
