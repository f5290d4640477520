#pragma once

#include <cstdint>
#include <string>

namespace kora {

// Where something stands in the source: a line counted from 1 and the
// columns of its first character and of the character after it, counted in
// characters from 1 (a Japanese character counts one). Column 0: the whole line.
struct SourcePlace {
    int32_t Line = 0;
    int32_t Column = 0;
    int32_t EndColumn = 0;
};

enum class Severity { kError, kWarning };

// One finding about the scenario. Code is the short name of the finding kind
// ("E-label-missing"); Message and Hint are UTF-8. ErrorCode is the error code
// a translation stops with for this finding, 0 for warnings.
struct Diagnostic {
    Severity Level = Severity::kError;
    std::string Code;
    SourcePlace Place;
    std::string Message;
    std::string Hint;
    int32_t ErrorCode = 0;
};

}  // namespace kora
