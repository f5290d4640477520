#include "translation_diagnostic.h"

#include <optional>

#include "file_helpers.h"
#include "native_path.h"
#include "scenario.h"

namespace kora::cli {
namespace {

// The reader's finding behind the translation's error: the first one of the
// same code, on the error's line when the error has one. A missing label is
// found at the reference that names it, not at the scene's opening line.
std::optional<Diagnostic> FindingBehind(const std::string& source, const Translator& translator) {
    const int32_t code = translator.ErrorRisen;
    if (code == 0 || code == kSourceUnreadable || code == kScriptUnwritable ||
        code == kSettingNotShiftJis || code == kOutOfMemory || code == kCancelledByUser)
        return std::nullopt;
    std::string bytes;
    if (!ReadWholeFile(source, bytes)) return std::nullopt;
    ReadOptions options;
    options.ImageFolder = NativePath(source).parent_path();
    const Scenario scenario = ReadScenario(bytes, options);
    for (const Diagnostic& d : scenario.Diagnostics) {
        if (d.ErrorCode != code) continue;
        if (code != kLabelNotFound && d.Place.Line != translator.ErrorLine) continue;
        return d;
    }
    return std::nullopt;
}

}  // namespace

std::string TranslationDiagnostic(const std::string& source, const Translator& translator,
                                  const std::vector<std::string>& log_lines) {
    if (const auto finding = FindingBehind(source, translator)) {
        std::string line = source + ":" + std::to_string(finding->Place.Line);
        if (finding->Place.Column > 0) line += ":" + std::to_string(finding->Place.Column);
        return line + ": error: " + finding->Message;
    }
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
