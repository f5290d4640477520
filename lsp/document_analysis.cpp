#include "lsp/document_analysis.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/file_helpers.h"
#include "project/project_messages.h"

namespace kora::lsp {

void AnalyseSource(const std::string& source_path, const ShiftJisMirror& text,
                   const SeverityChoices& choices, PictureJudgements& pictures,
                   Analysis& analysis) {
    analysis.Model = Scenario{};
    analysis.Report = CheckReport{};
    analysis.SourcePath = source_path;
    const std::string project = source_path + kProjectFileSuffix;
    analysis.ProjectPath = FileExists(project) ? project : std::string();

    const HeldSource held{text.Bytes(), &analysis.Model, &pictures};
    analysis.Report = CheckSource(source_path, &held);
    for (const Diagnostic& d : text.Findings())
        analysis.Report.Findings.push_back(FileFinding{source_path, d});
    ApplySeverityChoices(choices, analysis.Report);
    // The script's items are what a build writes; no feature of the editor
    // reads them, and they are as large as the source. (Assigning an empty
    // string would keep the buffer.)
    std::string().swap(analysis.Model.Items);
    // The reader's findings live on in the report.
    std::vector<Diagnostic>().swap(analysis.Model.Diagnostics);
#ifdef __GLIBC__
    // The reading's scratch memory goes back to the system: an editor keeps
    // the server running for hours, and the allocator would otherwise hold
    // on to the peak of every analysis.
    malloc_trim(0);
#endif
}

}  // namespace kora::lsp
