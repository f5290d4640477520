#include "project/compile_checks.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/file_helpers.h"
#include "platform/native_path.h"
#include "platform/shift_jis.h"
#include "platform/text_suffix.h"
#include "project/compile_check_messages.h"
#include "project/project_file.h"
#include "project/project_messages.h"

namespace kora {
namespace {

// Characters, not bytes; text that is not UTF-8 counts its bytes.
size_t CharacterCount(const std::string& text) {
    auto characters = Utf8ToUnicode(text);
    return characters ? characters->size() : text.size();
}

// Bytes of Shift-JIS; a text Shift-JIS cannot hold (refused by the
// translation with its own message) counts its UTF-8 bytes.
size_t ShiftJisByteCount(const std::string& text) {
    auto bytes = Utf8ToShiftJis(text);
    return bytes ? bytes->size() : text.size();
}

bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

bool HasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

struct FieldBound {
    TextField field;
    const char* name;
    bool text;          // any control character is refused, not a line break alone
    size_t byte_limit;  // 0: the project file's line limit alone
};

constexpr FieldBound kFieldBounds[] = {
    {TextField::SourceFile, "ソースファイル", false, 0},
    {TextField::OutputFile, "出力ファイル", false, 0},
    {TextField::CreatorId, "クリエイターID", true, 0},
    {TextField::ScenarioName, "シナリオ名", true, kTitleTextByteLimit},
    {TextField::Author, "作者名", true, kTitleTextByteLimit},
    {TextField::CreationDate, "作成日時", true, kTitleTextByteLimit},
    {TextField::PalmName, "パーム上での名前", true, 0},
    {TextField::LargeIcon, "アイコン(大)", false, 0},
    {TextField::TitlePicture, "タイトル画像", false, 0},
    {TextField::SmallIcon, "アイコン(小)", false, 0},
};

}  // namespace

bool PalmNameRefused(const std::string& name) {
    if (EndsWith(name, "_S") || CharacterCount(name) > kPalmNameCharacterLimit) return true;
    // A name that cannot be written in Shift-JIS at all is refused by the
    // translation with its own message.
    auto bytes = Utf8ToShiftJis(name);
    return bytes && bytes->size() > kPalmNameByteLimit;
}

namespace {

std::optional<std::string> TextOutOfBounds(const FieldBound& bound, const std::string& text,
                                           size_t byte_limit) {
    const std::string name = std::string("「") + bound.name + "」";
    if (bound.text ? HasControlCharacter(text) : HasLineBreak(text))
        return name + "に改行や制御文字は使えません";
    const size_t limit = byte_limit != 0 ? byte_limit : kProjectLineLimit;
    const size_t bytes = ShiftJisByteCount(text);
    if (bytes > limit) {
        return name + "が長すぎます (Shift-JISで" + std::to_string(limit) + "バイトまで、" +
               std::to_string(bytes) + "バイトあります)";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FieldOutOfBounds(const ProjectFields& fields) {
    for (const FieldBound& bound : kFieldBounds) {
        if (auto out = TextOutOfBounds(bound, fields.Text(bound.field), bound.byte_limit))
            return out;
    }
    return std::nullopt;
}

std::optional<std::string> FieldTextOutOfBounds(TextField field, const std::string& text) {
    for (const FieldBound& bound : kFieldBounds) {
        if (bound.field != field) continue;
        return TextOutOfBounds(
            bound, text, field == TextField::PalmName ? kPalmNameByteLimit : bound.byte_limit);
    }
    return std::nullopt;
}

namespace {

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

// A link at the output's name would have the build write wherever it leads:
// the project, a picture, any file of the user's.
bool IsLink(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(NativePath(path), error)) &&
           !error;
}

// The input the output is, under another name (a second link to one file)
// or its own: the source, the project file or a picture; empty when none.
std::string InputTheOutputIs(const ProjectFields& fields, const std::string& output) {
    const std::string source = fields.Text(TextField::SourceFile);
    const std::string folder = DirectoryPart(source);
    std::vector<std::string> inputs = {source, source + kProjectFileSuffix};
    for (TextField picture : {TextField::LargeIcon, TextField::TitlePicture, TextField::SmallIcon})
        inputs.push_back(folder + fields.Text(picture));
    for (const std::string& input : inputs)
        if (SameExistingFile(output, input)) return input;
    return {};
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

    // The file a failing check names after its message, where it names one.
    std::string named;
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
        {[&] {
             const std::optional<std::string> out = FieldOutOfBounds(fields);
             if (out) named = *out;
             return out.has_value();
         },
         nullptr},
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
        {[&] { return IsLink(output) && !(named = output).empty(); }, kOutputIsLinkMessage},
        {[&] { return !(named = InputTheOutputIs(fields, output)).empty(); },
         kOutputIsInputMessage},
    };
    for (const auto& [fails, message] : checks) {
        named.clear();
        if (!fails()) continue;
        // A check without a fixed message says all in the text it names.
        const std::string said = message == nullptr ? named
                                 : named.empty()    ? std::string(message)
                                                    : message + std::string("\r\n") + named;
        if (!failed(said)) return;
    }
}

}  // namespace

std::optional<std::string> FirstFailedCheck(const ProjectFields& fields) {
    std::optional<std::string> first;
    RunChecks(fields, true, [&](std::string message) {
        first = std::move(message);
        return false;
    });
    return first;
}

std::vector<std::string> AllFailedChecks(const ProjectFields& fields) {
    std::vector<std::string> failed;
    RunChecks(fields, false, [&](std::string message) {
        failed.push_back(std::move(message));
        return true;
    });
    return failed;
}

}  // namespace kora
