#pragma once

#include <QElapsedTimer>

namespace kora {

// Lets the window system process pending events, but at most once per
// interval: the core yields after every source line and every tool poll, and
// processing events that often would slow a large compile down.
class EventLoopYield {
  public:
    explicit EventLoopYield(int interval_ms = 5) : interval_ns_(interval_ms * 1000000LL) {}
    void operator()();

  private:
    qint64 interval_ns_;
    QElapsedTimer since_last_;
};

}  // namespace kora
