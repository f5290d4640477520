#include "console.h"

namespace kora::cli {

// A terminal outlives the programs it runs.
void KeepConsoleForReading() {}

}  // namespace kora::cli
