/*
 * Validates the project's fields before a compile and returns the message of the first check that
 * fails, or nullopt when all pass. The checks run in a fixed order, so a project with several
 * problems reports only the earliest. Missing text comes first, then files that must exist beside
 * the source, then whether that folder is writable, and last the Palm name limits.
 */
#include "compile_checks.h"

#include "compile_messages.h"
#include "file_helpers.h"
#include "shift_jis.h"

namespace kora {
namespace {

// Characters, not bytes; text that is not UTF-8 counts its bytes.
size_t CharacterCount(const std::string& text) {
    auto characters = Utf8ToUnicode(text);
    // Bytes are the fallback, so text that is not UTF-8 still gets a length to compare against the
    // limits.
    return characters ? characters->size() : text.size();
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool PalmNameRefused(const std::string& name) {
    if (EndsWith(name, "_S") || CharacterCount(name) > kPalmNameCharacterLimit) return true;
    // A name that cannot be written in Shift-JIS at all is refused by the
    // translation with its own message.
    auto bytes = Utf8ToShiftJis(name);
    // A name that fails conversion passes this check.
    return bytes && bytes->size() > kPalmNameByteLimit;
}

}  // namespace

std::optional<std::string> FirstFailedCheck(const ProjectFields& fields) {
    auto text = [&](TextField field) { return fields.Text(field); };
    const bool large_icon = fields.Check(CheckField::Check1) == kChecked;
    const bool title_picture = fields.Check(CheckField::Check2) == kChecked;
    const bool standalone = fields.Check(CheckField::Check4) == kChecked;
    const std::string source = text(TextField::Text1);
    const std::string folder = DirectoryPart(source);

    if (source.empty()) return kNoSourceMessage;
    // The source counts as a full path only when it has a folder part besides the file name.
    if (FileNamePart(source) == source) return kSourceNotFullPathMessage;
    if (text(TextField::Text2).empty()) return kNoOutputMessage;
    // The four-character creator ID is required only for a standalone build.
    if (standalone && CharacterCount(text(TextField::Text3)) != 4) return kCreatorIdMessage;
    if (text(TextField::Text4).empty()) return kNoScenarioNameMessage;
    if (text(TextField::Text5).empty()) return kNoAuthorMessage;
    if (text(TextField::Text6).empty()) return kNoDateMessage;
    if (text(TextField::Text7).empty()) return kNoPalmNameMessage;
    if (text(TextField::Text8).empty() && large_icon) return kNoLargeIconMessage;
    if (text(TextField::Text9).empty() && title_picture) return kNoTitlePictureMessage;
    if (text(TextField::Text10).empty()) return kNoSmallIconMessage;
    // Each icon and picture must exist in the source file's folder; the large icon and title
    // picture count only when their boxes are checked.
    if (!FileExists(folder + text(TextField::Text10))) return kSmallIconMissingMessage;
    if (!FileExists(folder + text(TextField::Text8)) && large_icon) {
        return kLargeIconMissingMessage;
    }
    if (!FileExists(folder + text(TextField::Text9)) && title_picture) {
        return kTitlePictureMissingMessage;
    }
    // Tests whether the source folder is writable by whether the file source + ".tempkrvx" can be
    // written.
    if (!CanWriteFile(source + ".tempkrvx")) return kFolderNotWritableMessage;
    if (PalmNameRefused(text(TextField::Text7))) return kPalmNameMessage;
    return std::nullopt;
}

}  // namespace kora
