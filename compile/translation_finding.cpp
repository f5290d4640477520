#include "compile/translation_finding.h"

namespace kora {

std::optional<std::string> PlacedTranslationError(const std::string& source,
                                                  const std::vector<Diagnostic>& findings,
                                                  int32_t code, int32_t error_line) {
    if (code == 0 || code == kSourceUnreadable || code == kScriptUnwritable ||
        code == kSettingNotShiftJis || code == kOutOfMemory || code == kCancelledByUser)
        return std::nullopt;
    // The first finding of the same code, on the error's line when the error
    // has one. A missing label is found at the reference that names it, not
    // at the scene's opening line.
    for (const Diagnostic& d : findings) {
        if (d.ErrorCode != code) continue;
        if (code != kLabelNotFound && d.Place.Line != error_line) continue;
        std::string line = source + ":" + std::to_string(d.Place.Line);
        if (d.Place.Column > 0) line += ":" + std::to_string(d.Place.Column);
        return line + ": error: " + d.Message;
    }
    return std::nullopt;
}

}  // namespace kora
