#include "cli/build_command.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "cli/command_options.h"
#include "cli/stop_signals.h"
#include "cli/translation_diagnostic.h"
#include "cli/usage.h"
#include "compile/compile_command.h"
#include "compile/compile_messages.h"
#include "platform/file_helpers.h"
#include "platform/native_path.h"
#include "project/compile_checks.h"
#include "project/project.h"
#include "project/project_messages.h"

namespace kora::cli {
namespace {

// How long korac build waits for another compile of the same folder.
constexpr int kFolderWaitMilliseconds = 5000;
// The wait of a project whose folder another project of the same run uses.
constexpr int kWaitAsLongAsHeld = -1;

struct BuildOptions {
    std::vector<std::string> projects;
    bool standalone = false;
    bool overwrite = false;
    bool install = false;
    std::optional<std::string> jobs;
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
        .Value("-j", options.jobs)
        .Parse(arguments, options.projects);
}

// The number of projects built at once: -j N, or one for each processor.
std::optional<unsigned> JobCount(const BuildOptions& options) {
    if (!options.jobs) return std::max(1u, std::thread::hardware_concurrency());
    const std::string& text = *options.jobs;
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789") != std::string::npos || std::stoul(text) == 0) {
        UsageError("-j takes the number of projects built at once, 1 or more");
        return std::nullopt;
    }
    return static_cast<unsigned>(std::stoul(text));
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

// One project's build, its messages written to err; returns its exit status.
int BuildProject(const std::string& project_argument, const BuildOptions& options,
                 int folder_wait_milliseconds, std::ostream& err) {
    // A project is named by its file or by its source; the source is what
    // the project commands take, as a full path.
    const std::string source = ProjectSourcePath(project_argument);
    if (!FileExists(source + kProjectFileSuffix)) {
        err << "korac: " << source << kProjectFileSuffix << ": no such project file\n";
        return kExitUsage;
    }
    if (!FileExists(source)) {
        err << "korac: " << source << ": the project's source file does not exist\n";
        return kExitCheckFailed;
    }

    ProgramState state;
    InMemoryProjectFields fields;
    InMemorySettingsStore store;  // the windows' settings are not the command line's
    TerminalUserInterface ui(err);
    ProjectCommands project(state, fields, store, ui);
    const std::optional<std::string> replaced = project.OpenProject(source);
    if (state.CurrentProject.empty()) {
        // The message box says only that the load failed; the terminal can
        // say where and why.
        if (const auto& failed = project.LastLoadFault()) {
            err << "korac: " << failed->project_file;
            if (failed->fault.line > 0) err << ":" << failed->fault.line;
            err << ": " << failed->fault.reason << "\n";
        }
        return kExitCheckFailed;
    }
    // The first line names what is built and where the PRC goes.
    err << "korac: building " << fields.Text(TextField::SourceFile);
    if (!fields.Text(TextField::OutputFile).empty()) err << " into " << OutputPath(fields);
    err << "\n";
    if (replaced) {
        err << "korac: note: " << SourceChoiceNote(*replaced, fields.Text(TextField::SourceFile))
            << "\n";
    }
    if (options.standalone) fields.SetCheck(CheckField::Standalone, kChecked);

    CompileOutcome outcome = CompileOutcome::kCheckFailed;
    TerminalObserver observer(options, err);
    CompileResult result;
    if (std::optional<std::string> failed = FirstFailedCheck(fields)) {
        observer.Message(*failed);
    } else {
        CompileRequest request = CaptureCompileRequest(state, fields, ProgramFolder());
        request.folder_wait_milliseconds = folder_wait_milliseconds;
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
            result.translation_error == 0 ? std::string()
            : result.translation_error_place
                ? *result.translation_error_place
                : TranslationDiagnostic(fields.Text(TextField::SourceFile),
                                        result.translation_error, result.translation_error_line, {},
                                        observer.log);
        if (!placed.empty()) err << placed << "\n";
        // The log ends with the same placed line, for the window; it is said once.
        for (const std::string& line : observer.log)
            if (line != placed) err << line << "\n";
    }
    if (outcome == CompileOutcome::kInterrupted) {
        err << "korac: interrupted\n";
        if (StopSignal() != 0) return 128 + StopSignal();
    }
    if (outcome == CompileOutcome::kBuilt) {
        err << "korac: built " << result.prc_path;
        if (result.prc_size) err << " (" << *result.prc_size << " bytes)";
        err << "\n";
    }
    return ExitStatusOf(outcome);
}

// Every line of a project's messages, each behind the name it was given by.
std::string Prefixed(const std::string& name, const std::string& messages) {
    std::string text;
    size_t start = 0;
    while (start < messages.size()) {
        size_t end = messages.find('\n', start);
        if (end == std::string::npos) end = messages.size();
        text += name + ": " + messages.substr(start, end - start) + "\n";
        start = end + 1;
    }
    return text;
}

// Several projects, jobs at a time. Each project's messages are held until
// it ends and then written together, each line behind the project's name.
// Projects of one source folder take its lock in turn: each waits as long as
// the other holds it. The exit status is the highest of the projects'.
int BuildProjects(const BuildOptions& options, unsigned jobs) {
    std::map<std::string, int> folder_count;
    std::vector<std::string> folders;
    for (const std::string& project : options.projects) {
        folders.push_back(DirectoryPart(ProjectSourcePath(project)));
        ++folder_count[folders.back()];
    }
    std::vector<bool> shared;
    for (const std::string& folder : folders) shared.push_back(folder_count[folder] > 1);
    std::atomic<size_t> next{0};
    std::mutex output;
    int worst = kExitSuccess;
    auto work = [&] {
        for (size_t i = next++; i < options.projects.size(); i = next++) {
            const std::string& project = options.projects[i];
            std::ostringstream messages;
            const int status =
                BuildProject(project, options,
                             shared[i] ? kWaitAsLongAsHeld : kFolderWaitMilliseconds, messages);
            std::lock_guard<std::mutex> lock(output);
            std::cerr << Prefixed(project, messages.str()) << std::flush;
            worst = std::max(worst, status);
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < std::min<size_t>(jobs, options.projects.size()); ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
    return worst;
}

}  // namespace

int RunBuildCommand(const std::vector<std::string>& arguments) {
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        PrintHelp();
        return kExitSuccess;
    }
    BuildOptions options;
    if (!ParseOptions(arguments, options)) return kExitUsage;
    const std::optional<unsigned> jobs = JobCount(options);
    if (!jobs) return kExitUsage;

    StopSignals stop_signals;
    if (options.projects.size() == 1)
        return BuildProject(options.projects.front(), options, kFolderWaitMilliseconds, std::cerr);
    return BuildProjects(options, *jobs);
}

}  // namespace kora::cli
