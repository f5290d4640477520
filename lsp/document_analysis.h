#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/scenario_check.h"
#include "check/severity_choices.h"
#include "lsp/shift_jis_mirror.h"
#include "translator/scenario.h"

namespace kora::lsp {

// What the checks found in a source an editor holds, and the scenario read
// from it. The findings are those of korac check and the window's Check on
// the same text: the source beside its project file (SOURCE.krv) is checked
// with that project, else alone.
struct Analysis {
    std::string SourcePath;   // the file the text stands for
    std::string ProjectPath;  // the project file beside it, empty without one
    Scenario Model;           // without the script's items and the findings (those are in Report)
    CheckReport Report;
};

// Pictures remembers the picture files' findings from one analysis to the next.
void AnalyseSource(const std::string& source_path, const ShiftJisMirror& text,
                   const SeverityChoices& choices, PictureJudgements& pictures, Analysis& analysis);

}  // namespace kora::lsp
