// Holds staged files until it is stopped: in the folder it is given, one
// written and still open (a.bin), one committed (b.bin) and one closed but
// not committed (c.bin). Says "ready" on standard error, then waits.
#include <chrono>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/program_arguments.h"
#include "platform/staged_file.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = kora::ProgramArguments(argc, argv);
    if (arguments.size() != 1) return 2;
    const std::string& folder = arguments[0];
    kora::RemoveStagedFilesOnStopSignals();
    kora::StagedFile open, committed, closed;
    const bool made = open.Create(folder + "a.bin") && open.Write("a") &&
                      committed.Create(folder + "b.bin") && committed.Commit() &&
                      closed.Create(folder + "c.bin") && closed.Write("c") && closed.Close();
    if (!made) return 1;
    std::cerr << "ready" << std::endl;
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}
