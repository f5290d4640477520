#include "check_command.h"

#include <iostream>

#include "capture_settings.h"
#include "check_output.h"
#include "command_options.h"
#include "project.h"
#include "scenario_check.h"
#include "usage.h"

namespace kora::cli {
namespace {

constexpr int kExitFindings = 1;

struct CheckOptions {
    std::string target;
    bool json = false;
    bool warnings_are_errors = false;
};

bool ParseOptions(const std::vector<std::string>& arguments, CheckOptions& options) {
    std::string format = "text";
    if (!CommandOptions("project or source file")
             .Value("--format", format)
             .Flag("--werror", options.warnings_are_errors)
             .Parse(arguments, options.target))
        return false;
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

    CheckReport report;
    if (IsProjectFilePath(options.target)) {
        report = CheckProject(options.target);
    } else {
        // A bare source is checked with the settings a new project starts with.
        InMemoryProjectFields fields;
        CompileSettings settings;
        CaptureCompileSettings(fields, settings);
        settings.UseLargeIcon = settings.UseTitlePicture = false;
        report = CheckScenario(options.target, settings);
    }
    if (options.json) {
        std::cout << FindingsJson(report);
    } else {
        for (const FileFinding& finding : report.Findings)
            std::cout << FindingLine(finding) << "\n";
        std::cout << SummaryLine(report) << "\n";
    }
    const bool failed =
        report.Errors() > 0 || (options.warnings_are_errors && report.Warnings() > 0);
    return failed ? kExitFindings : kExitSuccess;
}

}  // namespace kora::cli
