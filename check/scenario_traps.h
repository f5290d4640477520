#pragma once

#include <string_view>
#include <vector>

#include "translator/scenario.h"

namespace kora {

// Mistakes that translate without an error yet never do what the author
// meant, found in the source bytes and the scenario read from them:
// - no scene at all (nothing would be written): an error, at the first
//   text line when there is text before any label;
// - a command line indented with blanks, which is shown as story text;
// - story text after #END, #JUMP or #RETURN in the same scene, which can
//   never be shown (at its first line);
// - a scene that jumps to itself, or a cycle of scenes, with no text, wait,
//   choice or tap area on the way: an endless loop on the handheld, told at
//   the jump that closes it.
// - a full-width blank between the name and the value of a #DEFINE, which
//   makes both one name.
// A source refused as UTF-16 has no traps: its one error is the finding.
std::vector<Diagnostic> ScenarioTraps(const Scenario& scenario, std::string_view source);

// The reader's finding, or, for a name in text that no definition bears
// because a #DEFINE joined it to its value with a full-width blank, the same
// finding pointing back to that #DEFINE line.
Diagnostic PointedBackToDefinition(const Scenario& scenario, Diagnostic finding);

}  // namespace kora
