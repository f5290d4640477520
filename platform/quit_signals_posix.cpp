/*
 * Records a quit signal in a flag that the handler writes and QuitSignalCaught reads, instead of
 * ending the program.
 */
#include <signal.h>

#include <initializer_list>

#include "platform/quit_signals.h"

namespace kora {
namespace {

// Written from the handler, so a later signal overwrites an earlier one.
volatile sig_atomic_t caught = 0;

void OnStopSignal(int signal_number) {
    caught = signal_number;
}

}  // namespace

void CatchQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

int QuitSignalCaught() {
    return caught;
}

}  // namespace kora
