#pragma once

#include <string>

#include "translator/scenario.h"

namespace kora {

// One finding and the file it belongs to (the source, the project file or a
// picture), as the person named it.
struct FileFinding {
    std::string File;
    Diagnostic Finding;
};

// "FILE:LINE:COLUMN: error: MESSAGE [CODE]", without the column or the line
// when the finding has none, without the file when it has no name, and the
// hint after " — ".
std::string FindingLine(const FileFinding& finding);

}  // namespace kora
