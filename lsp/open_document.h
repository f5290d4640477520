#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "lsp/document_analysis.h"
#include "lsp/shift_jis_mirror.h"
#include "lsp/text_document.h"

namespace kora::lsp {

// A document the editor has open: its text, and what the checks found in it
// the last time it was analysed.
struct OpenDocument {
    std::string Uri;
    std::string Path;  // the file it stands for, UTF-8
    TextDocument Text;
    ShiftJisMirror ShiftJis;  // the text as the reader takes it
    int64_t Version = 0;
    bool IsProject = false;  // a project file (SOURCE.krv), not a source
    Analysis Result;
    bool Stale = true;  // the text changed since Result was made
    // When its diagnostics are due (a change waits for the typing to pause).
    std::optional<std::chrono::steady_clock::time_point> Due;
};

}  // namespace kora::lsp
