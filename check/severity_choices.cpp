/*
 * Applies an author's per-code choices to a check report: disabled warnings are removed and raised
 * codes become errors, with CodeList turning comma-separated text into those code sets.
 */
#include "check/severity_choices.h"

#include <algorithm>

namespace kora {

void ApplySeverityChoices(const SeverityChoices& choices, CheckReport& report) {
    if (choices.Empty()) return;
    // Only warnings are dropped, so an error whose code is disabled stays, and a code both
    // disabled and raised is removed before raising.
    std::erase_if(report.Findings, [&](const FileFinding& f) {
        return f.Finding.Level == Severity::kWarning && choices.Disabled.count(f.Finding.Code);
    });
    for (FileFinding& f : report.Findings)
        if (choices.Raised.count(f.Finding.Code)) f.Finding.Level = Severity::kError;
}

std::set<std::string> CodeList(const std::string& text) {
    std::set<std::string> codes;
    size_t start = 0;
    // The "<=" reads the piece after the last comma too: "W-a, ,W-b" gives "W-a", an all-blank
    // piece emptied by the trim and skipped, and "W-b".
    while (start <= text.size()) {
        size_t end = std::min(text.find(',', start), text.size());
        std::string code = text.substr(start, end - start);
        code.erase(0, code.find_first_not_of(" \t"));
        code.erase(code.find_last_not_of(" \t") + 1);
        if (!code.empty()) codes.insert(code);
        start = end + 1;
    }
    return codes;
}

}  // namespace kora
