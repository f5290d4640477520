/*
 * Routes each JSON-RPC message from the editor either to a request answer or to a notification's
 * effect, and keeps the open documents, workspace folders and severity settings between messages.
 * HandleBody parses the body, and Handle tells requests from notifications by their id.
 * HandleRequest enforces the initialize-then-shutdown order and turns thrown exceptions into error
 * responses. Answer brings a document's analysis up to date, then dispatches the request to the
 * feature functions. An edit only marks a document stale and sets a due time; Publish analyses and
 * sends the diagnostics, at once for opens and saves or later through PublishDue, and all output
 * goes through send_.
 */
#include "lsp/language_server.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "lsp/file_uri.h"
#include "lsp/language_features.h"
#include "platform/file_helpers.h"
#include "platform/native_path.h"
#include "platform/shift_jis.h"
#include "project/project_messages.h"
#include "version.h"

namespace kora::lsp {
namespace {

using nlohmann::json;

// JSON-RPC and LSP error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;
constexpr int kRequestFailed = -32803;

// The LSP window/logMessage type for an error.
constexpr int kLogError = 1;

// Thrown inside Answer and turned into the matching error response by HandleRequest.
struct MethodNotFound {};
struct InvalidParams {
    std::string Reason;
};

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Lower-cases a copy first, so the suffix matches in any letter case.
bool IsProjectPath(const std::string& path) {
    std::string lower = path;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return EndsWith(lower, kProjectFileSuffix);
}

// A change value of 2 asks for incremental edits, which didChange applies as ranged replacements;
// positions are counted in UTF-16 code units.
json Capabilities() {
    return json{
        {"positionEncoding", "utf-16"},
        {"textDocumentSync",
         {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
        {"definitionProvider", true},
        {"referencesProvider", true},
        {"renameProvider", {{"prepareProvider", true}}},
        {"documentSymbolProvider", true},
        {"workspaceSymbolProvider", true},
        {"completionProvider", {{"triggerCharacters", json::array({"#", "[", " "})}}},
        {"hoverProvider", true},
        {"codeActionProvider", {{"codeActionKinds", json::array({"quickfix"})}}},
        {"foldingRangeProvider", true},
    };
}

}  // namespace

void LanguageServer::HandleBody(std::string_view body, Clock::time_point now) {
    // Parsing without exceptions marks bad JSON as discarded; the error goes out with a null id
    // since no id could be read.
    json message = json::parse(body, nullptr, false);
    if (message.is_discarded()) {
        RespondError(nullptr, kParseError, "the message is not JSON");
        return;
    }
    Handle(message, now);
}

void LanguageServer::ReportMalformedFrame(const std::string& problem) {
    Log(kLogError, "unreadable message skipped: " + problem);
}

void LanguageServer::Handle(const json& message, Clock::time_point now) {
    if (message.is_array()) {
        // A batch is not part of the protocol the editors speak.
        RespondError(nullptr, kInvalidRequest, "batches are not supported");
        return;
    }
    // Only an integer or string id counts; a message with any other id is rejected as invalid, and
    // one with no id is a notification.
    const bool valid_id = message.is_object() && message.contains("id") &&
                          (message["id"].is_number_integer() || message["id"].is_string());
    const json id = valid_id ? message["id"] : json(nullptr);
    if (!message.is_object() || !message.contains("method") || !message["method"].is_string() ||
        (message.contains("id") && !valid_id)) {
        // A response from the editor (to a request we never make) is let be.
        if (message.is_object() && !message.contains("method") &&
            (message.contains("result") || message.contains("error")))
            return;
        RespondError(id, kInvalidRequest, "not a JSON-RPC request or notification");
        return;
    }
    const std::string method = message["method"];
    const json params = message.contains("params") ? message["params"] : json::object();
    // Notifications get no response, so their failures, such as a missing params member, are only
    // logged.
    if (!valid_id) {
        try {
            HandleNotification(method, params, now);
        } catch (const std::exception& e) {
            Log(kLogError, method + ": " + e.what());
        }
        return;
    }
    HandleRequest(id, method, params);
}

void LanguageServer::HandleRequest(const json& id, const std::string& method, const json& params) {
    // initialize is answered before the initialized check, and a repeated one appends its folders
    // again.
    if (method == "initialize") {
        initialized_ = true;
        if (params.is_object()) {
            if (params.contains("initializationOptions")) {
                const json& options = params["initializationOptions"];
                ReadSettings(options);
                // Only a JSON true turns picture hovers on; any other value sets them off.
                hover_pictures_ = options.is_object() && options.contains("hoverPictures") &&
                                  options["hoverPictures"] == true;
            }
            // workspaceFolders wins over rootUri, and only entries with a string uri are taken.
            if (params.contains("workspaceFolders") && params["workspaceFolders"].is_array()) {
                for (const json& folder : params["workspaceFolders"])
                    if (folder.is_object() && folder.contains("uri") && folder["uri"].is_string())
                        folders_.push_back(PathFromUri(folder["uri"]));
            } else if (params.contains("rootUri") && params["rootUri"].is_string()) {
                folders_.push_back(PathFromUri(params["rootUri"]));
            }
        }
        Respond(id, json{{"capabilities", Capabilities()},
                         {"serverInfo", {{"name", "korac"}, {"version", VersionText()}}}});
        return;
    }
    if (!initialized_) {
        RespondError(id, kServerNotInitialized, "the server is not initialized");
        return;
    }
    // Checked before the shutdown case, so a second shutdown gets an error instead of another null
    // result.
    if (shutdown_) {
        RespondError(id, kInvalidRequest, "the server is shutting down");
        return;
    }
    if (method == "shutdown") {
        shutdown_ = true;
        Respond(id, nullptr);
        return;
    }
    try {
        Respond(id, Answer(method, params));
    } catch (const RenameRefused& refused) {
        RespondError(id, kRequestFailed, refused.Reason);
    } catch (const MethodNotFound&) {
        RespondError(id, kMethodNotFound, "unknown method " + method);
    } catch (const InvalidParams& e) {
        RespondError(id, kInvalidParams, e.Reason);
    } catch (const json::exception& e) {
        RespondError(id, kInvalidParams, e.what());
    } catch (const std::exception& e) {
        RespondError(id, kInternalError, e.what());
    }
}

json LanguageServer::Answer(const std::string& method, const json& params) {
    // Workspace symbols span all documents, so this is answered before any single document is
    // looked up.
    if (method == "workspace/symbol") return WorkspaceSymbols(params.value("query", ""));
    using Feature = json (*)(const OpenDocument&, const json&);
    // Each entry pairs a feature with the params member it is given, or nullptr for the whole
    // params. Hover has no function here because it also needs hover_pictures_, so its null
    // feature selects the call below.
    static const std::map<std::string, std::pair<Feature, const char*>> kFeatures = {
        {"textDocument/definition", {Definition, "position"}},
        {"textDocument/references", {References, nullptr}},
        {"textDocument/rename", {Rename, nullptr}},
        {"textDocument/prepareRename", {PrepareRename, "position"}},
        {"textDocument/completion", {Completion, "position"}},
        {"textDocument/hover", {nullptr, "position"}},
        {"textDocument/codeAction", {CodeActions, nullptr}},
        {"textDocument/documentSymbol",
         {[](const OpenDocument& d, const json&) { return DocumentSymbols(d); }, nullptr}},
        {"textDocument/foldingRange",
         {[](const OpenDocument& d, const json&) { return FoldingRanges(d); }, nullptr}},
    };
    const auto found = kFeatures.find(method);
    if (found == kFeatures.end()) throw MethodNotFound{};
    const auto& [feature, part] = found->second;
    // Find returns null both for a missing textDocument and for a URI that was never opened by
    // didOpen.
    OpenDocument* document = Find(params);
    if (!document) throw InvalidParams{"the document is not open"};
    if (document->IsProject) {
        // A project file has findings but no scenes, labels or names.
        const bool list =
            method == "textDocument/documentSymbol" || method == "textDocument/foldingRange" ||
            method == "textDocument/references" || method == "textDocument/codeAction" ||
            method == "textDocument/completion";
        // List requests answer an empty array and the others null, both valid empty LSP results.
        return list ? json::array() : json(nullptr);
    }
    // Runs any pending analysis, so features see the current text even before the debounced
    // publish.
    Analysed(*document);
    // at throws when the member is missing, which HandleRequest reports as invalid params.
    const json& given = part ? params.at(part) : params;
    // A hover carries pictures only to an editor that said it shows them.
    if (!feature) return Hover(*document, given, hover_pictures_);
    return feature(*document, given);
}

void LanguageServer::HandleNotification(const std::string& method, const json& params,
                                        Clock::time_point now) {
    // exit is honoured in any state, even before initialize or after shutdown.
    if (method == "exit") {
        exit_requested_ = true;
        return;
    }
    // Other notifications are dropped before initialize and after shutdown.
    if (!initialized_ || shutdown_) return;
    if (method == "textDocument/didOpen") {
        const json& item = params.at("textDocument");
        OpenDocument document;
        document.Uri = item.at("uri").get<std::string>();
        document.Path = PathFromUri(document.Uri);
        document.Text = TextDocument(item.at("text").get<std::string>());
        document.ShiftJis = ShiftJisMirror(document.Text);
        document.Version = item.value("version", 0);
        document.IsProject = IsProjectPath(document.Path);
        // Reopening a URI replaces its entry; its diagnostics go out at once, with no debounce.
        OpenDocument& stored = documents_[document.Uri] = std::move(document);
        Publish(stored);
    } else if (method == "textDocument/didChange") {
        OpenDocument* document = Find(params);
        if (!document) return;
        // Changes apply in order, each range counted in the text left by the previous one; the
        // ShiftJis mirror is updated from the changed lines instead of being rebuilt.
        for (const json& change : params.at("contentChanges")) {
            const std::string text = change.at("text").get<std::string>();
            if (change.contains("range")) {
                const json& range = change["range"];
                const auto position = [](const json& p) {
                    return Position{p.at("line").get<int32_t>(), p.at("character").get<int32_t>()};
                };
                const LineChange changed = document->Text.Replace(
                    {position(range.at("start")), position(range.at("end"))}, text);
                document->ShiftJis.Update(document->Text, changed);
            } else {
                document->Text = TextDocument(text);
                document->ShiftJis = ShiftJisMirror(document->Text);
            }
        }
        // The version stays as it was when the notification omits it.
        document->Version = params.at("textDocument").value("version", document->Version);
        document->Stale = true;
        // Each change moves the due time to kDebounce past the latest edit, so diagnostics wait
        // for a pause; PublishDue sends them.
        document->Due = now + kDebounce;
    } else if (method == "textDocument/didSave") {
        if (OpenDocument* document = Find(params)) {
            document->Stale = true;
            Publish(*document);
            // A saved project changes the findings of its source.
            if (document->IsProject)
                for (auto& [uri, other] : documents_)
                    if (!other.IsProject && other.Path + kProjectFileSuffix == document->Path) {
                        other.Stale = true;
                        Publish(other);
                    }
        }
    } else if (method == "textDocument/didClose") {
        if (OpenDocument* document = Find(params)) {
            // The URI is copied because erase destroys the entry that document points into.
            const std::string uri = document->Uri;
            documents_.erase(uri);
            // An empty list clears the closed file's diagnostics in the editor.
            send_(json{{"jsonrpc", "2.0"},
                       {"method", "textDocument/publishDiagnostics"},
                       {"params", {{"uri", uri}, {"diagnostics", json::array()}}}});
        }
    } else if (method == "workspace/didChangeConfiguration") {
        if (params.contains("settings")) {
            const json& settings = params["settings"];
            // Settings may arrive wrapped in a kora member or as that member itself.
            ReadSettings(settings.is_object() && settings.contains("kora") ? settings["kora"]
                                                                           : settings);
        }
        // New severity choices change every document's findings, so all are re-analysed and
        // republished.
        for (auto& [uri, document] : documents_) {
            document.Stale = true;
            Publish(document);
        }
    }
    // Other notifications ($/cancelRequest, initialized, ...) need nothing.
}

void LanguageServer::ReadSettings(const json& settings) {
    // Without a severity object the previous choices stay; with one they are replaced entirely, so
    // a code left out returns to its default.
    if (!settings.is_object() || !settings.contains("severity")) return;
    const json& severity = settings["severity"];
    if (!severity.is_object()) return;
    choices_ = SeverityChoices{};
    for (const auto& [code, choice] : severity.items()) {
        if (!choice.is_string()) continue;
        // Only off and error are recognised; other strings leave the code at its default.
        if (choice == "off") choices_.Disabled.insert(code);
        if (choice == "error") choices_.Raised.insert(code);
    }
}

OpenDocument* LanguageServer::Find(const json& params) {
    if (!params.is_object() || !params.contains("textDocument")) return nullptr;
    const json& item = params["textDocument"];
    if (!item.is_object() || !item.contains("uri") || !item["uri"].is_string()) return nullptr;
    const auto found = documents_.find(item["uri"].get<std::string>());
    return found == documents_.end() ? nullptr : &found->second;
}

OpenDocument& LanguageServer::Analysed(OpenDocument& document) {
    // Project files are never analysed here; pictures_ is passed in so picture judgements carry
    // over from one analysis to the next.
    if (document.Stale && !document.IsProject) {
        AnalyseSource(document.Path, document.ShiftJis, choices_, pictures_, document.Result);
        document.Stale = false;
    }
    return document;
}

void LanguageServer::Publish(OpenDocument& document) {
    // Clearing Due keeps PublishDue and NextDue from sending this document again until its next
    // change.
    document.Due.reset();
    json diagnostics;
    if (document.IsProject) {
        // The project file as the editor holds it, saved or not.
        CheckReport report = CheckHeldProject(document.Path, document.ShiftJis.Bytes());
        for (const Diagnostic& d : document.ShiftJis.Findings())
            report.Findings.push_back(FileFinding{document.Path, d});
        ApplySeverityChoices(choices_, report);
        diagnostics = ProjectDiagnostics(document, report);
    } else {
        diagnostics = SourceDiagnostics(Analysed(document));
    }
    // The version lets the editor match the diagnostics to the text they were made from.
    send_(json{{"jsonrpc", "2.0"},
               {"method", "textDocument/publishDiagnostics"},
               {"params",
                {{"uri", document.Uri},
                 {"version", document.Version},
                 {"diagnostics", std::move(diagnostics)}}}});
}

std::optional<LanguageServer::Clock::time_point> LanguageServer::NextDue() const {
    std::optional<Clock::time_point> next;
    for (const auto& [uri, document] : documents_)
        if (document.Due && (!next || *document.Due < *next)) next = document.Due;
    return next;
}

void LanguageServer::PublishDue(Clock::time_point now) {
    for (auto& [uri, document] : documents_)
        if (document.Due && *document.Due <= now) Publish(document);
}

json LanguageServer::WorkspaceSymbols(const std::string& query) {
    json symbols = json::array();
    std::vector<std::string> done;
    // Open sources come first, scanned from their current text; done records their paths so the
    // folder walk below does not list them twice.
    for (auto& [uri, document] : documents_) {
        if (document.IsProject) continue;
        AppendMatchingScenes(SceneSymbols(uri, document.Text, Analysed(document).Result.Model),
                             query, symbols);
        done.push_back(document.Path);
    }
    // The sources of the folders' projects that are not open, as saved.
    for (const std::string& folder : folders_) {
        std::error_code error;
        // A folder as large as a whole disk is looked through only so far.
        int entries = 0;
        // The walk stops at the first filesystem error or after 20000 entries.
        for (std::filesystem::recursive_directory_iterator it(NativePath(folder), error), end;
             !error && it != end && ++entries < 20000; it.increment(error)) {
            // Directories deeper than depth 3 are not entered, so files down to depth 4 below the
            // folder are still seen.
            if (it.depth() > 3) it.disable_recursion_pending();
            const std::string path = Utf8Path(it->path());
            if (!IsProjectPath(path)) continue;
            // Dropping the last four characters from the project path gives its source's path,
            // whose saved scenes come from saved_scenes_.
            const std::string source = path.substr(0, path.size() - 4);
            // A source that is open in the editor or was found under an earlier folder is skipped.
            if (std::find(done.begin(), done.end(), source) != done.end()) continue;
            done.push_back(source);
            AppendMatchingScenes(saved_scenes_.Of(source), query, symbols);
        }
    }
    return symbols;
}

void LanguageServer::Respond(const json& id, json result) {
    send_(json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

void LanguageServer::RespondError(const json& id, int code, const std::string& message) {
    send_(json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void LanguageServer::Log(int type, const std::string& message) {
    send_(json{{"jsonrpc", "2.0"},
               {"method", "window/logMessage"},
               {"params", {{"type", type}, {"message", message}}}});
}

}  // namespace kora::lsp
