#include "check_command.h"

#include <iostream>

#include "capture_settings.h"
#include "check_output.h"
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
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--format") {
            if (i + 1 >= arguments.size()) {
                UsageError("option --format needs a value");
                return false;
            }
            const std::string& format = arguments[++i];
            if (format != "text" && format != "json") {
                UsageError("unknown format " + format);
                return false;
            }
            options.json = format == "json";
        } else if (a == "--werror") {
            options.warnings_are_errors = true;
        } else if (a.size() > 1 && a[0] == '-') {
            UsageError("unknown option " + a);
            return false;
        } else if (options.target.empty()) {
            options.target = a;
        } else {
            UsageError("more than one file given");
            return false;
        }
    }
    if (options.target.empty()) {
        UsageError("no project or source file given");
        return false;
    }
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
