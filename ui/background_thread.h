#pragma once

#include <QThread>
#include <functional>

namespace kora {

// A thread for work the window waits on but must not be held up by: it
// runs at a lower scheduling priority than the window's thread, and so do
// the processes it starts, so that the window's thread gets a processor as
// soon as it has something to do, however busy the work keeps the machine.
// Started by the caller; `work` runs on it.
QThread* CreateBackgroundThread(std::function<void()> work);

// Lowers the calling thread below the window's thread (see above); once
// lowered, a thread stays so.
void YieldToWindowThread();

}  // namespace kora
