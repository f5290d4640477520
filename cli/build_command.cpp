#include "build_command.h"

#include <filesystem>
#include <iostream>

#include "command_options.h"
#include "compile_checks.h"
#include "compile_command.h"
#include "compile_messages.h"
#include "file_helpers.h"
#include "native_path.h"
#include "project.h"
#include "project_messages.h"
#include "stop_signals.h"
#include "translation_diagnostic.h"
#include "usage.h"

namespace kora::cli {
namespace {

// How long korac build waits for another compile of the same folder.
constexpr int kFolderWaitMilliseconds = 5000;

struct BuildOptions {
    std::string project;
    bool standalone = false;
    bool overwrite = false;
    bool install = false;
};

// A message box's text as the box shows it: its CR LF breaks a line.
std::string AsLines(std::string text) {
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
        text.replace(at, 2, "\n");
    }
    return text;
}

// The person on a terminal: messages on the error stream, questions answered
// by the options, the translation log kept for the error report. Once the
// translation has succeeded, what the log receives is the tools' output,
// which goes to the error stream as it comes, in its place among the
// messages.
class TerminalObserver : public CompileObserver {
  public:
    TerminalObserver(const BuildOptions& options, std::ostream& err)
        : options_(options), err_(err) {}

    void Message(const std::string& text) override { err_ << AsLines(text) << "\n"; }
    bool Ask(Question question) override {
        bool answer = false;
        const char* option = "";
        if (question == Question::kOverwriteOutput)
            answer = options_.overwrite, option = "--overwrite";
        if (question == Question::kInstall) answer = options_.install, option = "--install";
        err_ << AsLines(QuestionText(question)) << "\n"
             << "korac: answered " << (answer ? "yes" : "no") << " (" << option << ")";
        if (question == Question::kInstall && !answer)
            err_ << ": the PRC was not handed over for installation; build with --install "
                    "to hand it over";
        err_ << "\n";
        return answer;
    }
    void LogCleared() override {
        log.clear();
        translation_ended_ = false;
    }
    void LogLine(const std::string& line) override {
        if (translation_ended_) {
            err_ << line << "\n";
        } else {
            log.push_back(line);
        }
    }
    void TranslationSucceeded() override { translation_ended_ = true; }

    // The translation's lines only.
    std::vector<std::string> log;

  private:
    const BuildOptions& options_;
    std::ostream& err_;
    bool translation_ended_ = false;
};

// The project's load, which only shows a message when it fails.
class TerminalUserInterface : public UserInterface, public TranslatorHost {
  public:
    explicit TerminalUserInterface(std::ostream& err) : err_(err) {}

    void ShowMessage(const std::string& text) override { err_ << AsLines(text) << "\n"; }
    bool AskYesNo(Question) override { return false; }
    void Beep() override {}
    void Yield() override {}
    void ShowTranslationWindow(const std::string&) override {}
    TranslatorHost& TranslationLog() override { return *this; }
    void ClearLog() override {}
    void AppendLogLine(const std::string&) override {}

  private:
    std::ostream& err_;
};

bool ParseOptions(const std::vector<std::string>& arguments, BuildOptions& options) {
    return CommandOptions("project")
        .Flag("--standalone", options.standalone)
        .Flag("--overwrite", options.overwrite)
        .Flag("--install", options.install)
        .Parse(arguments, options.project);
}

int ExitStatusOf(CompileOutcome outcome) {
    switch (outcome) {
        case CompileOutcome::kBuilt:
            return kExitSuccess;
        case CompileOutcome::kCheckFailed:
            return kExitCheckFailed;
        case CompileOutcome::kTranslationFailed:
            return kExitTranslationFailed;
        case CompileOutcome::kCancelled:
            return kExitCancelled;
        case CompileOutcome::kInterrupted:
            return kExitInterrupted;
        case CompileOutcome::kFolderInUse:
            return kExitFolderInUse;
        case CompileOutcome::kBuildFailed:
        case CompileOutcome::kRefusedBusy:
            return kExitBuildFailed;
    }
    return kExitBuildFailed;
}

}  // namespace

int RunBuildCommand(const std::vector<std::string>& arguments) {
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        PrintHelp();
        return kExitSuccess;
    }
    BuildOptions options;
    if (!ParseOptions(arguments, options)) return kExitUsage;

    // A project is named by its file or by its source; the source is what
    // the project commands take, as a full path.
    const std::string source = ProjectSourcePath(options.project);
    if (!FileExists(source + kProjectFileSuffix)) {
        std::cerr << "korac: " << source << kProjectFileSuffix << ": no such project file\n";
        return kExitUsage;
    }
    if (!FileExists(source)) {
        std::cerr << "korac: " << source << ": the project's source file does not exist\n";
        return kExitCheckFailed;
    }

    ProgramState state;
    InMemoryProjectFields fields;
    InMemorySettingsStore store;  // the windows' settings are not the command line's
    TerminalUserInterface ui(std::cerr);
    ProjectCommands project(state, fields, store, ui);
    const std::optional<std::string> replaced = project.OpenProject(source);
    if (state.CurrentProject.empty()) {
        // The message box says only that the load failed; the terminal can
        // say where and why.
        if (const auto& failed = project.LastLoadFault()) {
            std::cerr << "korac: " << failed->project_file;
            if (failed->fault.line > 0) std::cerr << ":" << failed->fault.line;
            std::cerr << ": " << failed->fault.reason << "\n";
        }
        return kExitCheckFailed;
    }
    // The first line names what is built and where the PRC goes.
    std::cerr << "korac: building " << fields.Text(TextField::SourceFile);
    if (!fields.Text(TextField::OutputFile).empty()) std::cerr << " into " << OutputPath(fields);
    std::cerr << "\n";
    if (replaced) {
        std::cerr << "korac: note: "
                  << SourceChoiceNote(*replaced, fields.Text(TextField::SourceFile)) << "\n";
    }
    if (options.standalone) fields.SetCheck(CheckField::Standalone, kChecked);

    StopSignals stop_signals;
    CompileOutcome outcome = CompileOutcome::kCheckFailed;
    TerminalObserver observer(options, std::cerr);
    CompileResult result;
    if (std::optional<std::string> failed = FirstFailedCheck(fields)) {
        observer.Message(*failed);
    } else {
        CompileRequest request = CaptureCompileRequest(state, fields, ProgramFolder());
        request.folder_wait_milliseconds = kFolderWaitMilliseconds;
        request.replace_earlier_build = true;
        result = Compiler().Run(request, observer, StopToken([] { return StopSignal() != 0; }));
        outcome = result.outcome;
    }
    // A signal that came when no tool ran (during the translation, or as a
    // tool ended) still ends the build as interrupted, after its clean-up.
    if (StopSignal() != 0) outcome = CompileOutcome::kInterrupted;
    if (outcome == CompileOutcome::kTranslationFailed) {
        // A translation that stopped on no error failed for what its log
        // says (a scenario without a scene).
        const std::string placed =
            result.translation_error == 0
                ? std::string()
                : TranslationDiagnostic(fields.Text(TextField::SourceFile),
                                        result.translation_error, result.translation_error_line,
                                        observer.log);
        if (!placed.empty()) std::cerr << placed << "\n";
        // The log ends with the same placed line, for the window; it is said once.
        for (const std::string& line : observer.log)
            if (line != placed) std::cerr << line << "\n";
    }
    if (outcome == CompileOutcome::kInterrupted) {
        std::cerr << "korac: interrupted\n";
        if (StopSignal() != 0) return 128 + StopSignal();
    }
    if (outcome == CompileOutcome::kBuilt) {
        std::cerr << "korac: built " << result.prc_path;
        if (result.prc_size) std::cerr << " (" << *result.prc_size << " bytes)";
        std::cerr << "\n";
    }
    return ExitStatusOf(outcome);
}

}  // namespace kora::cli
