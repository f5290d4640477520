/*
 * Renders a CheckReport in two forms: a JSON array with one object per finding in report order,
 * and a summary line counting errors and warnings.
 */
#include "check/check_output.h"

#include <cstdio>

namespace kora {
namespace {

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

// Appends "s" for every count but one: 0 gives "0 errors", 1 gives "1 error".
std::string Counted(int count, const char* one) {
    return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

}  // namespace

std::string SummaryLine(const CheckReport& report) {
    return Counted(report.Errors(), "error") + ", " + Counted(report.Warnings(), "warning");
}

std::string FindingsJson(const CheckReport& report) {
    std::string json = "[";
    for (size_t i = 0; i < report.Findings.size(); ++i) {
        const FileFinding& f = report.Findings[i];
        const Diagnostic& d = f.Finding;
        // The first object follows the bracket on a new line; each later one is preceded by a
        // comma.
        json += i == 0 ? "\n" : ",\n";
        // Any level other than kError is written as "warning", as CheckReport::Warnings counts it.
        json += "  {\"file\": " + JsonString(f.File) +
                ", \"line\": " + std::to_string(d.Place.Line) +
                ", \"column\": " + std::to_string(d.Place.Column) +
                ", \"endColumn\": " + std::to_string(d.Place.EndColumn) +
                ", \"severity\": " + (d.Level == Severity::kError ? "\"error\"" : "\"warning\"") +
                ", \"code\": " + JsonString(d.Code) + ", \"message\": " + JsonString(d.Message) +
                ", \"hint\": " + JsonString(d.Hint) + "}";
    }
    // An empty report gives "[]" on one line.
    return json + (report.Findings.empty() ? "]\n" : "\n]\n");
}

}  // namespace kora
