/*
 * Runs the translator alone for korac translate. The options fill in-memory project fields,
 * CaptureCompileSettings turns them into compile settings, and the translator writes SOURCE.RCP
 * from the scenario. A failure is reported as one compiler-style line followed by the translator's
 * log lines. The exit status tells success apart from a failed translation.
 */
#include "cli/translate_command.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "cli/command_options.h"
#include "cli/field_options.h"
#include "cli/translation_diagnostic.h"
#include "cli/usage.h"
#include "platform/native_path.h"
#include "project/capture_settings.h"
#include "translator/translator.h"

namespace kora::cli {
namespace {

// Collects the translator's log lines instead of showing them. ClearLog does nothing, so every
// line of the run is kept for the error report.
class StderrLog : public TranslatorHost {
  public:
    void ClearLog() override {}
    void AppendLogLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

struct TranslateOptions {
    std::string source;
    FieldOptions fields;
    // The large icon and the title picture are used unless --no-large-icon or --no-title-picture
    // clears them.
    bool use_large_icon = true;
    bool use_title_picture = true;
};

bool ParseOptions(const std::vector<std::string>& arguments, TranslateOptions& options) {
    CommandOptions parser("source file");
    return options.fields.AddTo(parser)
        .Flag("--no-large-icon", options.use_large_icon, false)
        .Flag("--no-title-picture", options.use_title_picture, false)
        .Parse(arguments, options.source);
}

}  // namespace

int RunTranslateCommand(const std::vector<std::string>& arguments) {
    TranslateOptions options;
    if (!ParseOptions(arguments, options)) return kExitUsage;

    // The options stand in for the project fields, captured as a compile
    // captures them.
    InMemoryProjectFields fields;
    // The source goes to TranslateScenario directly, so the source, output and creator ID fields
    // are left unset.
    fields.SetText(TextField::ScenarioName, options.fields.scenario_name);
    fields.SetText(TextField::Author, options.fields.author);
    fields.SetText(TextField::CreationDate, options.fields.date);
    fields.SetText(TextField::PalmName, options.fields.palm_name);
    fields.SetText(TextField::LargeIcon, options.fields.large_icon);
    fields.SetText(TextField::TitlePicture, options.fields.title_picture);
    fields.SetText(TextField::SmallIcon, options.fields.small_icon);
    fields.SetCheck(CheckField::UseLargeIcon, options.use_large_icon ? kChecked : kUnchecked);
    fields.SetCheck(CheckField::UseTitlePicture, options.use_title_picture ? kChecked : kUnchecked);
    fields.SetCheck(CheckField::Vertical, options.fields.vertical ? kChecked : kUnchecked);
    fields.SetCheck(CheckField::Color16, options.fields.color16 ? kChecked : kUnchecked);
    CompileSettings settings;
    CaptureCompileSettings(fields, settings);

    StderrLog log;
    Translator translator(log);
    translator.TranslateScenario(options.source, settings);
    if (translator.ErrorRisen == 0) return kExitSuccess;

    // A script stopped half-way is of no use to anyone; the other errors stop
    // before the script is opened.
    std::error_code ignored;
    // Only these two codes can leave a partial SOURCE.RCP behind, so only then is it removed; a
    // failed removal is ignored.
    if (translator.ErrorRisen == kLabelNotFound || translator.ErrorRisen == kScriptUnwritable)
        std::filesystem::remove(NativePath(options.source + ".RCP"), ignored);
    std::cerr << TranslationDiagnostic(options.source, translator.ErrorRisen, translator.ErrorLine,
                                       translator.Model.Diagnostics, log.lines)
              << "\n";
    // The full log follows the one-line diagnostic, so the line an editor jumps to comes first.
    for (const std::string& line : log.lines) std::cerr << line << "\n";
    return kExitTranslationFailed;
}

}  // namespace kora::cli
