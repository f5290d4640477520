/*
 * Formats a failed translation as one line. A placed finding is used when PlacedTranslationError
 * gives one. Otherwise the first log line, or the error code's text when there is no log line, is
 * stripped of a leading "Line ...: " prefix and placed after SOURCE:error_line. For error_line 12
 * that gives story.txt:12: error: followed by the text, and with no positive line the number is
 * left out.
 */
#include "cli/translation_diagnostic.h"

#include "compile/translation_finding.h"

namespace kora::cli {

std::string TranslationDiagnostic(const std::string& source, int32_t error_code, int32_t error_line,
                                  const std::vector<Diagnostic>& findings,
                                  const std::vector<std::string>& log_lines) {
    if (auto placed = PlacedTranslationError(source, findings, error_code, error_line))
        return *placed;
    const std::string first = log_lines.empty() ? ErrorText(error_code) : log_lines.front();
    std::string detail = first;
    if (const size_t colon = first.find(": ");
        first.rfind("Line ", 0) == 0 && colon != std::string::npos)
        detail = first.substr(colon + 2);
    std::string line = source;
    if (error_line > 0) line += ":" + std::to_string(error_line);
    return line + ": error: " + detail;
}

}  // namespace kora::cli
