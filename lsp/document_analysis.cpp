#include "lsp/document_analysis.h"

#include "platform/file_helpers.h"
#include "project/project_messages.h"

namespace kora::lsp {

void AnalyseSource(const std::string& source_path, const ShiftJisMirror& text,
                   const SeverityChoices& choices, Analysis& analysis) {
    analysis.Model = Scenario{};
    analysis.Report = CheckReport{};
    analysis.SourcePath = source_path;
    const std::string project = source_path + kProjectFileSuffix;
    analysis.ProjectPath = FileExists(project) ? project : std::string();

    const HeldSource held{text.Bytes(), &analysis.Model};
    analysis.Report = CheckSource(source_path, &held);
    for (const Diagnostic& d : text.Findings())
        analysis.Report.Findings.push_back(FileFinding{source_path, d});
    ApplySeverityChoices(choices, analysis.Report);
}

}  // namespace kora::lsp
