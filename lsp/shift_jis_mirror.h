#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lsp/text_document.h"
#include "translator/diagnostic.h"

namespace kora::lsp {

// An open document's text as the reader takes it: Shift-JIS bytes, each
// character Shift-JIS cannot hold replaced by "・" (one character, so the
// columns stay) and found as an error at its place. It is kept across edits
// line by line: an edit encodes again only the lines it rewrote.
class ShiftJisMirror {
  public:
    ShiftJisMirror() = default;
    explicit ShiftJisMirror(const TextDocument& document);

    // Brings the mirror up to date after document.Replace made change.
    void Update(const TextDocument& document, const LineChange& change);

    std::string_view Bytes() const { return bytes_; }
    // The characters Shift-JIS cannot hold, by line and column.
    const std::vector<Diagnostic>& Findings() const { return findings_; }

  private:
    std::string bytes_;
    std::vector<size_t> line_starts_{0};
    std::vector<Diagnostic> findings_;
};

}  // namespace kora::lsp
