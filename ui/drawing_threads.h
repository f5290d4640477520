#pragma once

#include <QObject>
#include <QThread>
#include <algorithm>
#include <vector>

namespace kora {

// The drawing threads a window has started: each is forgotten and deleted
// once it has finished, and the window waits for those still running before
// it goes.
class DrawingThreads {
  public:
    // Starts the thread; `owner` (whose thread runs the event loop) hears of its end.
    void Start(QObject* owner, QThread* thread) {
        threads_.push_back(thread);
        QObject::connect(thread, &QThread::finished, owner, [this, thread] {
            threads_.erase(std::find(threads_.begin(), threads_.end(), thread));
            thread->deleteLater();
        });
        thread->start();
    }
    void WaitForAll() {
        for (QThread* thread : threads_) thread->wait();
    }

  private:
    std::vector<QThread*> threads_;
};

}  // namespace kora
