#pragma once

namespace kora {

// For the window: SIGTERM, SIGINT and SIGHUP (a kill, a Ctrl-C in the
// terminal that started it, a logout or a closed terminal) are recorded
// instead of ending the program at once, so that a running compile stops its
// tool and removes its work folder before the program quits. Nothing is caught on Windows, where no
// such signals come.
void CatchQuitSignals();

// The signal caught, 0 while none was.
int QuitSignalCaught();

}  // namespace kora
