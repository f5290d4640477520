#include "ui/background_thread.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#endif

namespace kora {
namespace {

#if defined(__linux__)
// Five steps of niceness: where both want a processor, the scheduler gives
// the window's thread three times the work's share and lets it in first; a
// larger step would starve the work behind every other program at work on
// the machine.
constexpr int kNiceSteps = 5;
constexpr int kNicest = 19;
#endif

}  // namespace

void YieldToWindowThread() {
#if defined(__linux__)
    // On Linux niceness belongs to each thread (and is inherited by the
    // processes it starts); Qt's lower priorities other than the idle one
    // change nothing under the normal scheduling policy, and the idle
    // policy would stop the work whenever anything else on the machine runs.
    const pid_t thread = gettid();
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
    if (nice < kNicest)
        setpriority(PRIO_PROCESS, static_cast<id_t>(thread), std::min(kNicest, nice + kNiceSteps));
#else
    QThread::currentThread()->setPriority(QThread::LowestPriority);
#endif
}

QThread* CreateBackgroundThread(std::function<void()> work) {
    return QThread::create([work = std::move(work)] {
        YieldToWindowThread();
        work();
    });
}

}  // namespace kora
