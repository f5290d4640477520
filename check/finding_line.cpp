/*
 * Formats one finding as a compiler-style text line, dropping the parts of its place that are zero
 * and the file when its name is empty.
 */
#include "check/finding_line.h"

namespace kora {

std::string FindingLine(const FileFinding& finding) {
    const Diagnostic& d = finding.Finding;
    std::string line = finding.File;
    // A line of 0 or below means the finding has no place, so neither line nor column is shown; a
    // column is shown only with a line, e.g. "a.txt:3: error: ..." when the column is 0.
    if (d.Place.Line > 0) line += ":" + std::to_string(d.Place.Line);
    if (d.Place.Line > 0 && d.Place.Column > 0) line += ":" + std::to_string(d.Place.Column);
    // The separator follows whatever prefix was built, so an unnamed file with no line starts
    // directly at the severity.
    if (!line.empty()) line += ": ";
    line += d.Level == Severity::kError ? "error: " : "warning: ";
    line += d.Message + " [" + d.Code + "]";
    if (!d.Hint.empty()) line += " — " + d.Hint;
    return line;
}

}  // namespace kora
