#include "translation_diagnostic.h"

#include "translation_finding.h"

namespace kora::cli {

std::string TranslationDiagnostic(const std::string& source, const Translator& translator,
                                  const std::vector<std::string>& log_lines) {
    if (auto placed = PlacedTranslationError(source, translator)) return *placed;
    const std::string first =
        log_lines.empty() ? ErrorText(translator.ErrorRisen) : log_lines.front();
    std::string detail = first;
    if (const size_t colon = first.find(": ");
        first.rfind("Line ", 0) == 0 && colon != std::string::npos)
        detail = first.substr(colon + 2);
    std::string line = source;
    if (translator.ErrorLine > 0) line += ":" + std::to_string(translator.ErrorLine);
    return line + ": error: " + detail;
}

}  // namespace kora::cli
