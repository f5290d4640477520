#pragma once

namespace kora {

// For the window: SIGTERM and SIGHUP (a logout, a closed terminal, kill)
// are recorded instead of ending the program at once, so that a running
// compile stops its tool and removes its work folder before the program
// quits. Nothing is caught on Windows, where no such signals come.
void CatchQuitSignals();

// The signal caught, 0 while none was.
int QuitSignalCaught();

}  // namespace kora
