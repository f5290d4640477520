/*
 * Runs the check command. It reads the target and the --format, --werror, --disable and --error
 * options, then checks either a whole project or a single source, depending on the target's path.
 * It applies the chosen severity changes to the report and prints the report as JSON, or as one
 * line per finding followed by a summary. The exit status is read from the report after the
 * severity changes, so --disable and --error decide whether the command fails.
 */
#include "cli/check_command.h"

#include <iostream>

#include "check/check_output.h"
#include "check/scenario_check.h"
#include "check/severity_choices.h"
#include "cli/command_options.h"
#include "cli/usage.h"
#include "project/project.h"

namespace kora::cli {
namespace {

// Returned when the report, after the severity choices, still holds an error, or holds a warning
// under --werror.
constexpr int kExitFindings = 1;

struct CheckOptions {
    std::string target;
    bool json = false;
    bool warnings_are_errors = false;
    SeverityChoices choices;
};

bool ParseOptions(const std::vector<std::string>& arguments, CheckOptions& options) {
    std::string format = "text", disabled, raised;
    if (!CommandOptions("project or source file")
             .Value("--format", format)
             .Flag("--werror", options.warnings_are_errors)
             .Value("--disable", disabled)
             .Value("--error", raised)
             .Parse(arguments, options.target))
        return false;
    // Each list comes from a single option value. Given twice, the later --disable or --error
    // replaces the earlier one, because Value overwrites its target.
    options.choices.Disabled = CodeList(disabled);
    options.choices.Raised = CodeList(raised);
    // The format is checked only after CommandOptions has accepted the whole line, so a misspelt
    // option is reported before an unknown format.
    if (format != "text" && format != "json") {
        UsageError("unknown format " + format);
        return false;
    }
    options.json = format == "json";
    return true;
}

}  // namespace

int RunCheckCommand(const std::vector<std::string>& arguments) {
    CheckOptions options;
    if (!ParseOptions(arguments, options)) return kExitUsage;

    CheckReport report = IsProjectFilePath(options.target) ? CheckProject(options.target)
                                                           : CheckSource(options.target);
    ApplySeverityChoices(options.choices, report);
    if (options.json) {
        std::cout << FindingsJson(report);
    } else {
        for (const FileFinding& finding : report.Findings)
            std::cout << FindingLine(finding) << "\n";
        std::cout << SummaryLine(report) << "\n";
    }
    // Example: two warnings and no errors exit with kExitSuccess without --werror and with
    // kExitFindings with it.
    const bool failed =
        report.Errors() > 0 || (options.warnings_are_errors && report.Warnings() > 0);
    return failed ? kExitFindings : kExitSuccess;
}

}  // namespace kora::cli
