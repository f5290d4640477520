/*
 * Creates a new project for korac new: the options are parsed into NewOptions, and FillFields
 * turns them into project fields, with defaults drawn from the source name, the login name and
 * today's date. RunNewCommand checks those fields before it writes anything. Files are then
 * written in a fixed order: the starter scenario only when the source is missing, each absent
 * placeholder picture, and the project file last, so a failed earlier write leaves no project file
 * behind. Existing scenarios and pictures are never replaced, and an existing project file is
 * replaced only with --force.
 */
#include "cli/new_command.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "cli/command_options.h"
#include "cli/field_options.h"
#include "cli/shell_quote.h"
#include "cli/starter_files.h"
#include "cli/usage.h"
#include "platform/file_helpers.h"
#include "platform/native_path.h"
#include "platform/shift_jis.h"
#include "platform/text_suffix.h"
#include "project/compile_checks.h"
#include "project/project.h"
#include "project/project_fields.h"
#include "project/project_file.h"
#include "project/project_messages.h"

namespace kora::cli {
namespace {

// The creator ID a data build stores; a standalone build needs one of its own.
constexpr const char* kDataCreatorId = "krTm";

// A new project names the pictures korac new writes when they are missing.
FieldOptions StarterPictureNames() {
    // Only the picture names get starter values here; the other defaults depend on the source and
    // are filled in by FillFields.
    FieldOptions fields;
    fields.large_icon = "icon.bmp";
    fields.small_icon = "icon_small.bmp";
    fields.title_picture = "title.bmp";
    return fields;
}

// The parsed command line. fields starts with the starter picture names, which stand unless the
// parser stores another value for them.
struct NewOptions {
    std::string source;
    std::string output, creator_id;
    FieldOptions fields = StarterPictureNames();
    bool force = false;
};

// Binds each option to its member of options and takes the positional argument as the source.
// False means the command line was refused, which RunNewCommand turns into the usage exit status.
bool ParseOptions(const std::vector<std::string>& arguments, NewOptions& options) {
    CommandOptions parser("source file");
    return options.fields.AddTo(parser)
        .Value("--output", options.output)
        .Value("--creator-id", options.creator_id)
        .Flag("--force", options.force)
        .Parse(arguments, options.source);
}

// The local date as YYYY/MM/DD. tm_year counts from 1900 and tm_mon from 0, hence the additions,
// and each platform branch calls the reentrant localtime variant that system offers.
std::string Today() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[40];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    return text;
}

// Takes the first non-empty of USER, USERNAME and LOGNAME, so an empty variable is skipped rather
// than giving an empty author; with none set, the author is the word author.
std::string LoginName() {
    for (const char* variable : {"USER", "USERNAME", "LOGNAME"}) {
        if (const char* name = std::getenv(variable); name != nullptr && *name != '\0') return name;
    }
    return "author";
}

// The longest start of a UTF-8 text, whole characters only, that the name
// on the handheld can hold: at most its characters and its bytes of
// Shift-JIS, without a closing "_S".
std::string PalmNameFrom(const std::string& text) {
    // Text that is not valid UTF-8 comes back unchanged and is left for the later checks in
    // RunNewCommand.
    std::optional<std::u32string> characters = Utf8ToUnicode(text);
    if (!characters) return text;
    std::u32string_view name(*characters);
    if (name.size() > kPalmNameCharacterLimit) name = name.substr(0, kPalmNameCharacterLimit);
    // Drops one character from the end until PalmNameRefused accepts the name. The loop also ends
    // on an empty name or on a character Shift-JIS cannot encode, and returns that name as it
    // stands.
    for (;;) {
        const std::string utf8 = UnicodeToUtf8(name);
        const std::optional<std::string> bytes = Utf8ToShiftJis(utf8);
        if (name.empty() || !bytes || !PalmNameRefused(utf8)) return utf8;
        name.remove_suffix(1);
    }
}

// Why the name on the handheld is refused, in words.
std::string PalmNameProblem(const std::string& name) {
    // The _S ending is tested first, so a name that is both too long and ends in _S is reported
    // for its ending.
    if (EndsWith(name, "_S")) return "it ends in _S, which the player's save database adds";
    const std::optional<std::string> bytes = Utf8ToShiftJis(name);
    // When the name cannot be encoded, its UTF-8 byte count is shown instead.
    return "it is " + std::to_string(bytes ? bytes->size() : name.size()) +
           " bytes of Shift-JIS; the handheld holds " + std::to_string(kPalmNameByteLimit) +
           " bytes (" + std::to_string(kPalmNameCharacterLimit) + " characters)";
}

// The name of a file without its last extension: story.txt gives story.
std::string Stem(const std::string& file_name) {
    const size_t dot = file_name.rfind('.');
    // A dot at the very start is not an extension: .profile stays whole, while story.tar.gz gives
    // story.tar.
    return dot == std::string::npos || dot == 0 ? file_name : file_name.substr(0, dot);
}

// The fields the options give, and sensible values for the rest.
void FillFields(const NewOptions& options, const std::string& source, ProjectFields& fields) {
    // The defaults chain: the scenario name falls back to the source file's stem, and the palm
    // name to a shortened scenario name. So story.txt with no options gives the scenario name
    // story, the palm name story and the output story.prc.
    const std::string stem = Stem(FileNamePart(source));
    const std::string scenario_name =
        options.fields.scenario_name.empty() ? stem : options.fields.scenario_name;
    const std::string palm_name =
        options.fields.palm_name.empty() ? PalmNameFrom(scenario_name) : options.fields.palm_name;
    fields.SetText(TextField::SourceFile, source);
    fields.SetText(TextField::OutputFile, options.output.empty() ? stem + ".prc" : options.output);
    fields.SetText(TextField::CreatorId,
                   options.creator_id.empty() ? kDataCreatorId : options.creator_id);
    fields.SetText(TextField::ScenarioName, scenario_name);
    fields.SetText(TextField::Author,
                   options.fields.author.empty() ? LoginName() : options.fields.author);
    fields.SetText(TextField::CreationDate,
                   options.fields.date.empty() ? Today() : options.fields.date);
    fields.SetText(TextField::PalmName, palm_name);
    fields.SetText(TextField::LargeIcon, options.fields.large_icon);
    fields.SetText(TextField::TitlePicture, options.fields.title_picture);
    fields.SetText(TextField::SmallIcon, options.fields.small_icon);
    fields.SetCheck(CheckField::Vertical, options.fields.vertical ? kChecked : kUnchecked);
    fields.SetCheck(CheckField::Color16, options.fields.color16 ? kChecked : kUnchecked);
}

// Writes or replaces path and reports it on standard output; what names the kind of file in that
// report.
bool WriteNewFile(const std::string& path, const std::string& bytes, const char* what) {
    if (FileStatus written = WriteFileReplacing(path, bytes); !written) {
        std::cerr << "korac: cannot write " << path << "\n";
        return false;
    }
    std::cout << "korac: wrote " << path << " (" << what << ")\n";
    return true;
}

// Every picture the project names that is not there yet, so the first build
// works before the author has drawn anything; nothing of the author's is
// replaced.
bool WritePlaceholderPictures(const std::string& folder, const ProjectFields& fields) {
    const std::pair<TextField, StarterPicture> pictures[] = {
        {TextField::LargeIcon, StarterPicture::kLargeIcon},
        {TextField::TitlePicture, StarterPicture::kTitle},
        {TextField::SmallIcon, StarterPicture::kSmallIcon},
    };
    // Stops at the first failed write, and pictures already written stay. A picture name used for
    // two fields is written once, since the second pass finds the file.
    for (const auto& [field, picture] : pictures) {
        const std::string path = folder + fields.Text(field);
        if (FileExists(path)) continue;
        if (!WriteNewFile(path, StarterPictureBmp(picture), "placeholder picture")) return false;
    }
    return true;
}

}  // namespace

int RunNewCommand(const std::vector<std::string>& arguments) {
    NewOptions options;
    if (!ParseOptions(arguments, options)) return kExitUsage;

    // The project file sits beside the source with the project suffix appended, so story.txt gives
    // story.txt.krv.
    const std::string source = ProjectSourcePath(options.source);
    const std::string project = source + kProjectFileSuffix;
    // Checked before any field is built, so without --force an existing project stops the command
    // with nothing written.
    if (FileExists(project) && !options.force) {
        std::cerr << "korac: " << project << " already exists; --force replaces it\n";
        return kExitUsage;
    }
    std::error_code error;
    // The source's folder must already exist, because korac new creates no folders. Passing error
    // keeps is_directory from throwing.
    if (!std::filesystem::is_directory(NativePath(DirectoryPart(source)), error)) {
        std::cerr << "korac: the folder " << DirectoryPart(source) << " does not exist\n";
        return kExitUsage;
    }

    InMemoryProjectFields fields;
    FillFields(options, source, fields);
    // Nothing is written for a field that the project file or the handheld
    // cannot hold: a line break would shift the project's lines.
    if (const std::optional<std::string> out = FieldOutOfBounds(fields)) {
        std::cerr << "korac: " << *out << "\n";
        return kExitUsage;
    }
    // A name given with --palm-name is used as given, not shortened, so this is where one that is
    // too long or ends in _S is refused.
    if (const std::string palm_name = fields.Text(TextField::PalmName);
        PalmNameRefused(palm_name)) {
        std::cerr << "korac: --palm-name " << palm_name << ": " << PalmNameProblem(palm_name)
                  << "\n";
        return kExitUsage;
    }
    // Encoding comes after every other check, so a field Shift-JIS cannot hold is reported while
    // nothing has been written yet.
    const std::optional<std::string> bytes = EncodeProjectFile(fields);
    if (!bytes) {
        std::cerr << "korac: a field holds a character Shift-JIS cannot represent\n";
        return kExitUsage;
    }
    // An existing source is kept as it is; only a missing one gets the starter scenario.
    if (!FileExists(source) &&
        !WriteNewFile(source, StarterScenario(), "starter scenario, Shift-JIS")) {
        return kExitNotWritten;
    }
    if (!WritePlaceholderPictures(DirectoryPart(source), fields)) return kExitNotWritten;
    if (!WriteNewFile(project, *bytes, "project file")) return kExitNotWritten;
    // The next command is quoted for the system's shell, so a path with spaces can be pasted as it
    // is.
    std::cout << "next: korac build " << QuotedForShell(project) << "\n";
    return kExitSuccess;
}

}  // namespace kora::cli
