#include "lsp/shift_jis_mirror.h"

#include <algorithm>
#include <cstddef>

#include "platform/shift_jis.h"
#include "translator/finding_registry.h"

namespace kora::lsp {
namespace {

constexpr char kStandIn[] = "\x81\x45";  // "・" in Shift-JIS

// Encodes one line character by character, standing in for those that
// Shift-JIS cannot hold.
void AppendLineByCharacter(std::string_view line, int32_t line_number, std::string& out,
                           std::vector<Diagnostic>& findings) {
    int32_t column = 1;
    for (size_t i = 0; i < line.size(); ++column) {
        const size_t length = std::min<size_t>(
            Utf8SequenceLength(static_cast<unsigned char>(line[i])), line.size() - i);
        const std::string_view character = line.substr(i, length);
        if (auto bytes = Utf8ToShiftJis(character)) {
            out += *bytes;
        } else {
            out += kStandIn;
            findings.push_back(
                MakeFinding(FindingId::kNotShiftJisCharacter, {line_number, column, column + 1}));
        }
        i += length;
    }
}

// The document's lines [first, first + count) with their endings, encoded.
std::string EncodeLines(const TextDocument& document, int32_t first, int32_t count,
                        std::vector<Diagnostic>& findings) {
    const std::string& text = document.Text();
    const size_t from = document.LineStart(first), to = document.LineStart(first + count);
    if (auto whole = Utf8ToShiftJis(std::string_view(text).substr(from, to - from))) {
        // The converter leaves room for the longest output: kept for as long
        // as the document is open, the bytes take only what they need.
        whole->shrink_to_fit();
        return std::move(*whole);
    }
    std::string out;
    out.reserve(to - from);
    for (int32_t line = first; line < first + count; ++line) {
        const std::string_view content = document.Line(line);
        if (auto bytes = Utf8ToShiftJis(content))
            out += *bytes;
        else
            AppendLineByCharacter(content, line + 1, out, findings);
        // The line's ending, as written.
        const size_t end = static_cast<size_t>(content.data() - text.data()) + content.size();
        out.append(text, end, document.LineStart(line + 1) - end);
    }
    return out;
}

}  // namespace

ShiftJisMirror::ShiftJisMirror(const TextDocument& document) {
    bytes_ = EncodeLines(document, 0, document.LineCount(), findings_);
    line_starts_ = LineStarts(bytes_);
}

void ShiftJisMirror::Update(const TextDocument& document, const LineChange& change) {
    const int32_t old_lines = static_cast<int32_t>(line_starts_.size());
    const int32_t old_end_line = change.First + change.OldCount;
    const size_t from = line_starts_[change.First];
    const size_t to = old_end_line < old_lines ? line_starts_[old_end_line] : bytes_.size();

    std::vector<Diagnostic> fresh_findings;
    const std::string piece = EncodeLines(document, change.First, change.NewCount, fresh_findings);
    bytes_.replace(from, to - from, piece);

    // Shift-JIS's second bytes are never CR or LF, so its lines begin where
    // the text's do.
    const ptrdiff_t growth =
        static_cast<ptrdiff_t>(piece.size()) - static_cast<ptrdiff_t>(to - from);
    std::vector<size_t> piece_starts = LineStarts(piece);
    if (old_end_line < old_lines) piece_starts.pop_back();
    std::vector<size_t> starts;
    starts.reserve(line_starts_.size() + piece_starts.size());
    starts.insert(starts.end(), line_starts_.begin(), line_starts_.begin() + change.First);
    for (size_t start : piece_starts) starts.push_back(from + start);
    for (auto it = line_starts_.begin() + std::min(old_end_line, old_lines);
         it != line_starts_.end(); ++it)
        starts.push_back(*it + growth);
    line_starts_ = std::move(starts);

    // The findings of the rewritten lines are replaced; those after them
    // move with their lines.
    const int32_t moved = change.NewCount - change.OldCount;
    std::vector<Diagnostic> findings;
    findings.reserve(findings_.size() + fresh_findings.size());
    for (Diagnostic& d : findings_)
        if (d.Place.Line <= change.First) findings.push_back(std::move(d));
    for (Diagnostic& d : fresh_findings) findings.push_back(std::move(d));
    for (Diagnostic& d : findings_)
        if (d.Place.Line > old_end_line) {
            d.Place.Line += moved;
            findings.push_back(std::move(d));
        }
    findings_ = std::move(findings);
}

}  // namespace kora::lsp
