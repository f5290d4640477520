#include <windows.h>

#include <iostream>
#include <string>

#include "cli/console.h"
#include "cli/console_writer_windows.h"

namespace kora::cli {
namespace {

// Waits for a key pressed in the console; from a pipe, for a line.
void WaitForKey() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(input, &mode)) {
        std::string line;
        std::getline(std::cin, line);
        return;
    }
    FlushConsoleInputBuffer(input);
    INPUT_RECORD record;
    DWORD read = 0;
    while (ReadConsoleInputW(input, &record, 1, &read) && read == 1) {
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
    }
}

}  // namespace

void PrepareConsoleText() {
    WriteStandardStreamsThroughConsole();
}

// A console that korac alone is attached to was opened for korac and closes
// with it; one shared with a command prompt stays.
bool ConsoleOpenedForKorac() {
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

void KeepConsoleForReading() {
    if (!ConsoleOpenedForKorac()) return;
    std::cout.flush();
    std::cerr << "korac: 何かキーを押すと、このウィンドウを閉じます。\n";
    std::cerr.flush();
    WaitForKey();
}

}  // namespace kora::cli
