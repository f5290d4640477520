#pragma once

#include <string>
#include <vector>

#include "check/scenario_traps.h"
#include "translator/scenario.h"

namespace kora {

// The warnings korac check gives for mistakes that translate without an
// error yet never do what the author meant (a command indented as text, text
// after the scene has ended, an endless loop, a #DEFINE joined by a
// full-width blank), as the check's own lines at their places in the source:
// "story.txt:3:2: warning: ... [W-indented-command]". The search has been fed
// the lines the translation read; the scenario is what it read of them.
std::vector<std::string> ScenarioWarningLines(const std::string& source_path, TrapSearch& search,
                                              const Scenario& scenario);

}  // namespace kora
