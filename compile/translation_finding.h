#pragma once

#include <optional>
#include <string>

#include "translator/translator.h"

namespace kora {

// The reader's finding behind a failed translation as one compiler-style
// line an editor can jump to, "SOURCE:LINE:COLUMN: error: TEXT" at the word
// that caused it, naming the label, file or command; nullopt when the error
// belongs to no line of the scenario. The source is read again for the place.
// code and error_line are the translation's ErrorRisen and ErrorLine.
std::optional<std::string> PlacedTranslationError(const std::string& source, int32_t code,
                                                  int32_t error_line);

}  // namespace kora
