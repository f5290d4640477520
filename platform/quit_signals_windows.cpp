/*
 * No quit signals on Windows: nothing is caught, and none is reported.
 */
#include "platform/quit_signals.h"

namespace kora {

void CatchQuitSignals() {}

int QuitSignalCaught() {
    return 0;
}

}  // namespace kora
