/*
 * Processes pending events at most once per interval; the first call always processes them.
 */
#include "ui/event_loop_yield.h"

#include <QCoreApplication>

namespace kora {

void EventLoopYield::operator()() {
    if (since_last_.isValid() && since_last_.nsecsElapsed() < interval_ns_) return;
    QCoreApplication::processEvents();
    since_last_.restart();
}

}  // namespace kora
