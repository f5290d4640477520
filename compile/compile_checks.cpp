/*
 * Checks a compile request's project fields in a fixed order and returns the message of the first
 * that fails, or nullopt when all pass. Required texts come first, then the picture files beside
 * the source, then a write test in the source's folder, and last the handheld name, measured both
 * in characters and in Shift-JIS bytes.
 */
#include "compile_checks.h"

#include "compile_messages.h"
#include "file_helpers.h"
#include "shift_jis.h"
#include "text_suffix.h"

namespace kora {
namespace {

// Characters, not bytes; text that is not UTF-8 counts its bytes.
size_t CharacterCount(const std::string& text) {
    auto characters = Utf8ToUnicode(text);
    // A UTF-8 text such as "あい" counts 2 here, though it takes 6 bytes.
    return characters ? characters->size() : text.size();
}

bool PalmNameRefused(const std::string& name) {
    if (EndsWith(name, "_S") || CharacterCount(name) > kPalmNameCharacterLimit) return true;
    // A name that cannot be written in Shift-JIS at all is refused by the
    // translation with its own message.
    auto bytes = Utf8ToShiftJis(name);
    // Sixteen full-width characters pass the character limit but take 32 Shift-JIS bytes, one over
    // the byte limit, so they are refused.
    return bytes && bytes->size() > kPalmNameByteLimit;
}

}  // namespace

std::optional<std::string> FirstFailedCheck(const ProjectFields& fields) {
    auto text = [&](TextField field) { return fields.Text(field); };
    const bool large_icon = fields.Check(CheckField::UseLargeIcon) == kChecked;
    const bool title_picture = fields.Check(CheckField::UseTitlePicture) == kChecked;
    const bool standalone = fields.Check(CheckField::Standalone) == kChecked;
    const std::string source = text(TextField::SourceFile);
    const std::string folder = DirectoryPart(source);

    if (source.empty()) return kNoSourceMessage;
    // A source with no folder part is its own file name, so it is not a full path.
    if (FileNamePart(source) == source) return kSourceNotFullPathMessage;
    if (text(TextField::OutputFile).empty()) return kNoOutputMessage;
    if (standalone && CharacterCount(text(TextField::CreatorId)) != 4) return kCreatorIdMessage;
    if (text(TextField::ScenarioName).empty()) return kNoScenarioNameMessage;
    if (text(TextField::Author).empty()) return kNoAuthorMessage;
    if (text(TextField::CreationDate).empty()) return kNoDateMessage;
    if (text(TextField::PalmName).empty()) return kNoPalmNameMessage;
    if (text(TextField::LargeIcon).empty() && large_icon) return kNoLargeIconMessage;
    if (text(TextField::TitlePicture).empty() && title_picture) return kNoTitlePictureMessage;
    if (text(TextField::SmallIcon).empty()) return kNoSmallIconMessage;
    // Picture names are resolved against the source file's folder; the large icon and title
    // picture are tested only when their boxes are checked.
    if (!FileExists(folder + text(TextField::SmallIcon))) return kSmallIconMissingMessage;
    if (!FileExists(folder + text(TextField::LargeIcon)) && large_icon) {
        return kLargeIconMissingMessage;
    }
    if (!FileExists(folder + text(TextField::TitlePicture)) && title_picture) {
        return kTitlePictureMissingMessage;
    }
    if (!CanWriteFile(source + ".tempkrvx")) return kFolderNotWritableMessage;
    if (PalmNameRefused(text(TextField::PalmName))) return kPalmNameMessage;
    return std::nullopt;
}

}  // namespace kora
