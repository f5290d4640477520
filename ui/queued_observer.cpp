/*
 * Moves compile reports from a worker thread onto the ReportQueue's thread. Post appends a closure
 * under the mutex and queues a RunPending call. RunPending drains the queue in posting order.
 * PostAndWait wraps the report so that it sets a flag and notifies, and the poster blocks until
 * that happens. QueuedObserver forwards each call this way; Message and Ask wait, and the others
 * return at once.
 */
#include "ui/queued_observer.h"

#include <QMetaObject>

namespace kora {

void ReportQueue::Post(std::function<void()> report) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back(std::move(report));
    }
    // The queued call carries no arguments; the reports travel only through pending_.
    QMetaObject::invokeMethod(this, "RunPending", Qt::QueuedConnection);
}

void ReportQueue::PostAndWait(std::function<void()> report) {
    bool done = false;
    // The report and the flag are captured by reference; they stay alive because this thread waits
    // below until done is set.
    Post([this, &report, &done] {
        report();
        // The flag is set under the mutex so the waiter's check cannot miss it.
        std::lock_guard<std::mutex> lock(mutex_);
        done = true;
        ran_one_.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate copes with spurious wakes and with notify_all waking waiters whose own report
    // has not yet run.
    ran_one_.wait(lock, [&done] { return done; });
}

// One call per post; a call finds the queue empty when an earlier one has
// run its report already.
void ReportQueue::RunPending() {
    for (;;) {
        std::function<void()> report;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (pending_.empty()) return;
            report = std::move(pending_.front());
            pending_.pop_front();
        }
        // The report runs without the lock, so it can post again and a waiting wrapper can take
        // the mutex.
        report();
    }
}

void QueuedObserver::StageStarted(CompileStage stage) {
    // The stage and the strings are captured by value, because the caller returns before the
    // report runs.
    queue_.Post([&target = target_, stage] { target.StageStarted(stage); });
}

void QueuedObserver::ShowLog(const std::string& source) {
    queue_.Post([&target = target_, source] { target.ShowLog(source); });
}

void QueuedObserver::LogCleared() {
    queue_.Post([&target = target_] { target.LogCleared(); });
}

void QueuedObserver::LogLine(const std::string& line) {
    queue_.Post([&target = target_, line] { target.LogLine(line); });
}

void QueuedObserver::TranslationSucceeded() {
    queue_.Post([&target = target_] { target.TranslationSucceeded(); });
}

void QueuedObserver::Message(const std::string& text) {
    // The text is taken by reference, since this call waits until the report has run.
    queue_.PostAndWait([&target = target_, &text] { target.Message(text); });
}

void QueuedObserver::Beep() {
    queue_.Post([&target = target_] { target.Beep(); });
}

bool QueuedObserver::Ask(Question question) {
    bool answer = false;
    // The answer is written on the receiver's thread and read here only after the wait returns.
    queue_.PostAndWait([&target = target_, question, &answer] { answer = target.Ask(question); });
    return answer;
}

}  // namespace kora
