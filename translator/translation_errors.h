#pragma once

#include <cstdint>
#include <string>

namespace kora {

// Error codes a translation stops with. 1 to 7 come from the scenario itself;
// the others are failures around it, which the run reports the same way.
enum TranslationError : int32_t {
    kNoError = 0,
    kImageTableFull = 1,
    kLabelNotFound = 2,
    kTooManyScenes = 3,
    kInvalidCommand = 4,
    kImageNotFound = 5,
    kDefinitionRefused = 6,
    kWrongArgumentCount = 7,
    kSourceUnreadable = 8,
    kScriptUnwritable = 9,
    kInvalidShiftJis = 10,
    kSettingNotShiftJis = 11,
    kNulCharacter = 12,
    kLineTooLong = 13,
    kOutOfMemory = 14,
    kCancelledByUser = 99,  // a declined overwrite, or a translation stopped on request
};

// The text written into the log for an error code (without "Line n: ").
std::string ErrorText(int32_t code);

}  // namespace kora
