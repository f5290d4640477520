#pragma once

#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "compile/compile_request.h"

namespace kora {

// Hands reports from worker threads to the thread it was made on (the
// window's), which runs them in the order they were posted. The reports
// pass through a queue under a mutex of the standard library, and a
// waiting poster sleeps on its condition, so the hand-over is one that a
// thread checker can follow; the queued call that wakes this thread carries
// no data.
class ReportQueue : public QObject {
    Q_OBJECT

  public:
    explicit ReportQueue(QObject* parent = nullptr) : QObject(parent) {}

    // Any thread: the report runs later on the receiver's thread.
    void Post(std::function<void()> report);
    // A worker thread only (on the receiver's own thread it would wait for
    // itself): returns once the report has run.
    void PostAndWait(std::function<void()> report);

  private:
    Q_INVOKABLE void RunPending();

    std::mutex mutex_;
    std::condition_variable ran_one_;
    std::deque<std::function<void()>> pending_;
};

// A compile's observer on its worker thread that hands every report to an
// observer on the window's thread, in the order they happen. Reports are
// queued and the compile goes on; a message and a question wait until the
// person has seen or answered them, so the order and the modal questions
// stay as they are when the compile runs on the window's own thread. The
// signs of life are dropped: the window's event loop runs on its own.
class QueuedObserver : public CompileObserver {
  public:
    QueuedObserver(ReportQueue& queue, CompileObserver& target) : queue_(queue), target_(target) {}

    void StageStarted(CompileStage stage) override;
    void ShowLog(const std::string& source) override;
    void LogCleared() override;
    void LogLine(const std::string& line) override;
    void TranslationSucceeded() override;
    void Message(const std::string& text) override;
    void Beep() override;
    bool Ask(Question question) override;
    void StillRunning() override {}

  private:
    ReportQueue& queue_;
    CompileObserver& target_;
};

}  // namespace kora
