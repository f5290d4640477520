#include "lsp/document_analysis.h"

#include "platform/file_helpers.h"
#include "platform/shift_jis.h"
#include "project/project_messages.h"
#include "translator/finding_registry.h"

namespace kora::lsp {
namespace {

constexpr char kStandIn[] = "\x81\x45";  // "・" in Shift-JIS

// Encodes one line character by character, standing in for those that
// Shift-JIS cannot hold.
void AppendLineByCharacter(std::string_view line, int32_t line_number, ShiftJisText& out) {
    int32_t column = 1;
    for (size_t i = 0; i < line.size(); ++column) {
        const size_t length = std::min<size_t>(
            Utf8SequenceLength(static_cast<unsigned char>(line[i])), line.size() - i);
        const std::string_view character = line.substr(i, length);
        if (auto bytes = Utf8ToShiftJis(character)) {
            out.Bytes += *bytes;
        } else {
            out.Bytes += kStandIn;
            out.Findings.push_back(
                MakeFinding(FindingId::kNotShiftJisCharacter, {line_number, column, column + 1}));
        }
        i += length;
    }
}

}  // namespace

ShiftJisText ToShiftJis(const TextDocument& document) {
    ShiftJisText out;
    if (auto whole = Utf8ToShiftJis(document.Text())) {
        out.Bytes = std::move(*whole);
        return out;
    }
    const std::string& text = document.Text();
    out.Bytes.reserve(text.size());
    for (int32_t line = 0; line < document.LineCount(); ++line) {
        const std::string_view content = document.Line(line);
        if (auto bytes = Utf8ToShiftJis(content))
            out.Bytes += *bytes;
        else
            AppendLineByCharacter(content, line + 1, out);
        // The line's ending, as written.
        const size_t end = static_cast<size_t>(content.data() - text.data()) + content.size();
        const size_t next =
            line + 1 < document.LineCount() ? document.Offset(Position{line + 1, 0}) : text.size();
        out.Bytes.append(text, end, next - end);
    }
    return out;
}

void AnalyseSource(const std::string& source_path, const TextDocument& document,
                   const SeverityChoices& choices, Analysis& analysis) {
    analysis.Model = Scenario{};
    analysis.Report = CheckReport{};
    analysis.SourcePath = source_path;
    const std::string project = source_path + kProjectFileSuffix;
    analysis.ProjectPath = FileExists(project) ? project : std::string();

    ShiftJisText sjis = ToShiftJis(document);
    const HeldSource held{sjis.Bytes, &analysis.Model};
    analysis.Report = CheckSource(source_path, &held);
    sjis.Bytes = std::string();
    if (!sjis.Findings.empty()) {
        for (Diagnostic& d : sjis.Findings)
            analysis.Report.Findings.push_back(FileFinding{source_path, std::move(d)});
    }
    ApplySeverityChoices(choices, analysis.Report);
}

}  // namespace kora::lsp
