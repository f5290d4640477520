#pragma once

#include <string>
#include <vector>

#include "translator/compile_settings.h"

namespace kora {

// The warnings korac check gives for mistakes that translate without an
// error yet never do what the author meant (a command indented as text, text
// after the scene has ended, an endless loop, a #DEFINE joined by a
// full-width blank), as the check's own lines at their places in the source:
// "story.txt:3:2: warning: ... [W-indented-command]". The source is read
// again for them, as the check reads it; none when it cannot be read.
std::vector<std::string> ScenarioWarningLines(const std::string& source_path,
                                              const CompileSettings& settings);

}  // namespace kora
