#include <signal.h>

#include <atomic>
#include <iterator>

#include "cli/stop_signals.h"

namespace kora::cli {
namespace {

// Read by every build thread; a lock-free atomic may be stored by a signal
// handler.
std::atomic<int> stop_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnStopSignal(int signal_number) {
    stop_signal = signal_number;
}

// Ctrl-C, kill and a closed terminal alike.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

struct sigaction previous[std::size(kStopSignals)];

}  // namespace

StopSignals::StopSignals() {
    stop_signal = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
        sigaction(kStopSignals[i], &action, &previous[i]);
    }
}

StopSignals::~StopSignals() {
    for (size_t i = 0; i < std::size(kStopSignals); ++i) {
        sigaction(kStopSignals[i], &previous[i], nullptr);
    }
}

int StopSignal() {
    return stop_signal;
}

}  // namespace kora::cli
