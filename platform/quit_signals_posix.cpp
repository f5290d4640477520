#include <signal.h>

#include "quit_signals.h"

namespace kora {
namespace {

volatile sig_atomic_t caught = 0;

void OnStopSignal(int signal_number) {
    caught = signal_number;
}

}  // namespace

void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

int QuitSignalCaught() {
    return caught;
}

}  // namespace kora
