#include "compile_checks.h"

#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>

#include "compile_check_messages.h"
#include "file_helpers.h"
#include "native_path.h"
#include "shift_jis.h"
#include "text_suffix.h"

namespace kora {
namespace {

// Characters, not bytes; text that is not UTF-8 counts its bytes.
size_t CharacterCount(const std::string& text) {
    auto characters = Utf8ToUnicode(text);
    return characters ? characters->size() : text.size();
}

bool PalmNameRefused(const std::string& name) {
    if (EndsWith(name, "_S") || CharacterCount(name) > kPalmNameCharacterLimit) return true;
    // A name that cannot be written in Shift-JIS at all is refused by the
    // translation with its own message.
    auto bytes = Utf8ToShiftJis(name);
    return bytes && bytes->size() > kPalmNameByteLimit;
}

bool EndsWithPrc(const std::string& name) {
    if (name.size() < 4) return false;
    std::string suffix = name.substr(name.size() - 4);
    for (char& c : suffix) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return suffix == ".prc";
}

bool SameExistingFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(NativePath(a), NativePath(b), error) && !error;
}

// The project file ends in .krv and is never a PRC name; the source or a
// picture might be.
bool OutputIsAnInput(const ProjectFields& fields, const std::string& output) {
    const std::string source = fields.Text(TextField::SourceFile);
    const std::string folder = DirectoryPart(source);
    for (TextField picture :
         {TextField::LargeIcon, TextField::TitlePicture, TextField::SmallIcon}) {
        if (SameExistingFile(output, folder + fields.Text(picture))) return true;
    }
    return SameExistingFile(output, source);
}

}  // namespace

std::string OutputPath(const ProjectFields& fields) {
    const std::string output = fields.Text(TextField::OutputFile);
    if (NativePath(output).is_absolute()) return output;
    return DirectoryPart(fields.Text(TextField::SourceFile)) + output;
}

namespace {

// The checks in their fixed order, each run only when asked for, so that the
// first failure stops before any later check touches the file system.
template <typename Visit>
void RunChecks(const ProjectFields& fields, bool probe_folder, Visit&& failed) {
    auto text = [&](TextField field) { return fields.Text(field); };
    const bool large_icon = fields.Check(CheckField::UseLargeIcon) == kChecked;
    const bool title_picture = fields.Check(CheckField::UseTitlePicture) == kChecked;
    const bool standalone = fields.Check(CheckField::Standalone) == kChecked;
    const std::string source = text(TextField::SourceFile);
    const std::string folder = DirectoryPart(source);
    const std::string output = OutputPath(fields);

    const std::pair<std::function<bool()>, const char*> checks[] = {
        {[&] { return source.empty(); }, kNoSourceMessage},
        {[&] { return FileNamePart(source) == source; }, kSourceNotFullPathMessage},
        {[&] { return text(TextField::OutputFile).empty(); }, kNoOutputMessage},
        {[&] { return standalone && CharacterCount(text(TextField::CreatorId)) != 4; },
         kCreatorIdMessage},
        {[&] { return text(TextField::ScenarioName).empty(); }, kNoScenarioNameMessage},
        {[&] { return text(TextField::Author).empty(); }, kNoAuthorMessage},
        {[&] { return text(TextField::CreationDate).empty(); }, kNoDateMessage},
        {[&] { return text(TextField::PalmName).empty(); }, kNoPalmNameMessage},
        {[&] { return text(TextField::LargeIcon).empty() && large_icon; }, kNoLargeIconMessage},
        {[&] { return text(TextField::TitlePicture).empty() && title_picture; },
         kNoTitlePictureMessage},
        {[&] { return text(TextField::SmallIcon).empty(); }, kNoSmallIconMessage},
        {[&] { return !FileExists(folder + text(TextField::SmallIcon)); },
         kSmallIconMissingMessage},
        {[&] { return !FileExists(folder + text(TextField::LargeIcon)) && large_icon; },
         kLargeIconMissingMessage},
        {[&] { return !FileExists(folder + text(TextField::TitlePicture)) && title_picture; },
         kTitlePictureMissingMessage},
        {[&] { return probe_folder && !CanCreateFileIn(DirectoryPart(output)); },
         kFolderNotWritableMessage},
        {[&] { return PalmNameRefused(text(TextField::PalmName)); }, kPalmNameMessage},
        {[&] { return !EndsWithPrc(output); }, kOutputNotPrcMessage},
        {[&] { return OutputIsAnInput(fields, output); }, kOutputIsInputMessage},
    };
    for (const auto& [fails, message] : checks)
        if (fails() && !failed(message)) return;
}

}  // namespace

std::optional<std::string> FirstFailedCheck(const ProjectFields& fields) {
    std::optional<std::string> first;
    RunChecks(fields, true, [&](const char* message) {
        first = message;
        return false;
    });
    return first;
}

std::vector<std::string> AllFailedChecks(const ProjectFields& fields) {
    std::vector<std::string> failed;
    RunChecks(fields, false, [&](const char* message) {
        failed.emplace_back(message);
        return true;
    });
    return failed;
}

}  // namespace kora
