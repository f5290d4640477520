#include <windows.h>

#include <atomic>
#include <csignal>

#include "cli/stop_signals.h"

namespace kora::cli {
namespace {

std::atomic<int> stop_signal{0};

// Set when the build is over: a closed console window ends the process as
// soon as the handler returns, so the handler waits for the clean-up first.
HANDLE build_over = nullptr;

// The system allows a handler of a closing console about five seconds.
constexpr DWORD kCloseWaitMilliseconds = 4500;

BOOL WINAPI OnConsoleControl(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            stop_signal = SIGINT;
            return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            stop_signal = SIGTERM;
            if (build_over != nullptr) WaitForSingleObject(build_over, kCloseWaitMilliseconds);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

StopSignals::StopSignals() {
    stop_signal = 0;
    if (build_over == nullptr) {
        build_over = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    } else {
        ResetEvent(build_over);
    }
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

StopSignals::~StopSignals() {
    if (build_over != nullptr) SetEvent(build_over);
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
}

int StopSignal() {
    return stop_signal;
}

}  // namespace kora::cli
