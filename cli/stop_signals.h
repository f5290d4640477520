#pragma once

namespace kora::cli {

// For its lifetime, the requests to stop the program (Ctrl-C; on POSIX also
// a kill and a closed terminal, on Windows Ctrl-Break and a closed console
// window) no longer end it at once: they are recorded, so that the build
// stops its running tool and cleans up before korac exits.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
};

// The number of the signal that asked to stop (SIGINT for Ctrl-C), or 0
// while none has.
int StopSignal();

}  // namespace kora::cli
