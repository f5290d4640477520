/*
 * Turns the trap search's findings on the translated scenario into log lines, each placed against
 * the source file.
 */
#include "compile/scenario_warnings.h"

#include "check/finding_line.h"

namespace kora {

std::vector<std::string> ScenarioWarningLines(const std::string& source_path, TrapSearch& search,
                                              const Scenario& scenario) {
    std::vector<std::string> lines;
    // Findings of any other level are dropped; only warnings become lines.
    for (const Diagnostic& d : search.Finish(scenario))
        if (d.Level == Severity::kWarning) lines.push_back(FindingLine({source_path, d}));
    return lines;
}

}  // namespace kora
