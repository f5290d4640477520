#pragma once

namespace kora::cli {

// When korac's console window closes as korac ends (Windows, a project
// dropped onto korac.exe in Explorer), says so and waits for Enter, so that
// the messages can be read. Returns at once on a terminal that stays open.
void KeepConsoleForReading();

}  // namespace kora::cli
