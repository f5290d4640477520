#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "check/scenario_check.h"
#include "lsp/open_document.h"

namespace kora::lsp {

using nlohmann::json;

// An LSP range of a finding's place in the document (line 0 or column 0:
// the whole line).
json RangeOfPlace(const TextDocument& text, const SourcePlace& place);
json RangeJson(Range range);

// The diagnostics of a source for publishDiagnostics: its own findings at
// their places, those of its project file and of the settings' pictures on
// its first line, their file named.
json SourceDiagnostics(const OpenDocument& document);
// The diagnostics of a project file: the findings the report gives it.
json ProjectDiagnostics(const OpenDocument& document, const CheckReport& report);

// The answers to the requests on a source; position is the request's
// "position" object, params the whole request params.
json Definition(const OpenDocument& document, const json& position);
json References(const OpenDocument& document, const json& params);
// Throws RenameRefused with the reason when the new name cannot be used.
json Rename(const OpenDocument& document, const json& params);
json PrepareRename(const OpenDocument& document, const json& position);
json DocumentSymbols(const OpenDocument& document);
json FoldingRanges(const OpenDocument& document);
json Completion(const OpenDocument& document, const json& position);
// With pictures, a picture's hover shows the picture itself (a data: PNG);
// else its size and depth alone.
json Hover(const OpenDocument& document, const json& position, bool pictures);
json CodeActions(const OpenDocument& document, const json& params);
// A scene as workspace symbols list it (SymbolInformation), with its label
// folded for matching.
struct SceneSymbol {
    std::u32string FoldedLabel;
    json Symbol;
};
std::vector<SceneSymbol> SceneSymbols(const std::string& uri, const TextDocument& text,
                                      const Scenario& model);
// Appends the scenes whose labels contain query (ASCII letters without regard
// to case); every scene for an empty query.
void AppendMatchingScenes(const std::vector<SceneSymbol>& scenes, const std::string& query,
                          json& symbols);

struct RenameRefused {
    std::string Reason;
};

}  // namespace kora::lsp
