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
#ifdef __GLIBC__
    // Buffers of 256 KB and more (the reader's items, copies of the text) are
    // mapped on their own and go back to the system as soon as they are
    // freed, so the memory an analysis leaves with the allocator stays small
    // and is used again by the next one without faulting it in afresh.
    // (Handing every free page back after each analysis kept the resident
    // set a fifth lower but faulted twice as many pages in on every edit.)
    static const bool large_buffers_apart = mallopt(M_MMAP_THRESHOLD, 256 << 10) == 1;
    (void)large_buffers_apart;
#endif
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
}

}  // namespace kora::lsp
