#include <signal.h>

#include <iterator>

#include "stop_signals.h"

namespace kora::cli {
namespace {

volatile sig_atomic_t stop_signal = 0;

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
