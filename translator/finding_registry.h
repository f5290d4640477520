#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "translator/diagnostic.h"

namespace kora {

// Every wording of every finding. A code ("W-not-jis") names a kind of
// finding; a kind may be worded in several ways, each its own entry here.
enum class FindingId {
    // The reading of the scenario.
    kNulByte,
    kNotShiftJis,
    kNotShiftJisLooksUtf8,
    kNotUtf8,
    kNotShiftJisCharacter,
    kUtf16Source,
    kStrayByteOrderMark,
    kLineTooLong,
    kTooManyScenes,
    kOutOfMemory,
    kLabelBlank,
    kLabelTwice,
    kDefinitionLimit,
    kDefinitionTwice,
    kDefinitionRedefinesValue,
    kFullWidthHashCommand,
    kFullWidthHash,
    kFullWidthColon,
    kNameUnknown,
    kNotJis,
    kCommandUnknown,
    kNotANumber,
    kNotAColour,
    kPictureCaseTwice,
    kPictureMissing,
    kPictureCase,
    kPictureLimit,
    kArgumentCount,
    kLabelMissing,
    kSceneUnreachable,
    kAutomaticSceneUnreachable,
    // Mistakes that translate without an error.
    kNoScene,
    kTextWithoutLabel,
    kIndentedCommand,
    kUnreachableAfterEnd,
    kEndlessLoopSelf,
    kEndlessLoop,
    kDefinitionFullWidthBlank,
    kNameUnknownAfterFullWidthBlank,
    // The pictures, opened and encoded as the resource compiler will.
    kPictureUnreadable,
    kPictureNotBmp,
    kPictureNotBmpKind,
    kPictureRefused,
    kPictureNotEncoded,
    kPictureTooBig,
    kPictureResourceTooBig,
    kPictureLarge,
    kLayerOffScreen,
    kPictureRefusedReason,
    kIconSize,
    kResourceCompilerWarning,
    // The project and its settings.
    kProjectField,
    kProjectUnreadable,
    kSettingNotShiftJis,
    kSettingNotJis,
    kSourceUnreadable,
    kProjectStateNotNumber,
};

// What a finding says. Message and Hint are UTF-8 templates: "{0}", "{1}", ...
// stand for the finding's arguments. A hint that names an empty argument is
// left out ("did you mean ...?" with nothing near). ErrorCode is the error a
// translation stops with on this finding, 0 when it does not stop one.
struct FindingDescriptor {
    FindingId Id;
    std::string_view Code;
    Severity Level;
    int32_t ErrorCode;
    std::string_view Message;
    std::string_view Hint;
};

// Every descriptor, in the order of FindingId.
std::span<const FindingDescriptor> AllFindings();

// The descriptor of one wording.
const FindingDescriptor& Describe(FindingId id);

// The first descriptor bearing the code, nullptr when no finding has it.
const FindingDescriptor* FindFindingCode(std::string_view code);

// Every code once, in the order of their first wording.
std::vector<std::string_view> AllFindingCodes();

// The template with each "{n}" replaced by arguments[n] (an absent argument
// by nothing).
std::string FillTemplate(std::string_view text, std::initializer_list<std::string_view> arguments);

// A finding of the wording at the place, its message and hint filled from the
// arguments.
Diagnostic MakeFinding(FindingId id, SourcePlace place,
                       std::initializer_list<std::string_view> arguments = {});

}  // namespace kora
