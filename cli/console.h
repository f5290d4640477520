#pragma once

namespace kora::cli {

// Makes korac's UTF-8 text readable in the console it writes to: on Windows
// a console is written through the wide-character console API, whatever its
// code page; a file or pipe (and every POSIX terminal) gets UTF-8 bytes.
void PrepareConsoleText();

// True when korac's console window was opened for korac alone and closes as
// korac ends (Windows, a file dropped onto korac.exe in Explorer or the
// program double-clicked). A terminal or command prompt stays open.
bool ConsoleOpenedForKorac();

// When ConsoleOpenedForKorac(), says so in Japanese and waits for a key, so
// that the messages can be read.
void KeepConsoleForReading();

}  // namespace kora::cli
