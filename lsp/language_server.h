#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/severity_choices.h"
#include "lsp/open_document.h"
#include "lsp/saved_source_scenes.h"

namespace kora::lsp {

// The language server's state and its answers, without any stream or
// thread: a message body in, the messages to send out through send. A
// malformed message is answered as JSON-RPC says (or logged, when it was a
// notification) and never ends the session.
class LanguageServer {
  public:
    using Clock = std::chrono::steady_clock;
    using Send = std::function<void(const nlohmann::json&)>;

    // How long diagnostics wait after a change for the typing to pause.
    static constexpr std::chrono::milliseconds kDebounce{200};

    explicit LanguageServer(Send send) : send_(std::move(send)) {}

    void HandleBody(std::string_view body, Clock::time_point now);
    void Handle(const nlohmann::json& message, Clock::time_point now);
    // A header the reader could not read: logged to the editor.
    void ReportMalformedFrame(const std::string& problem);

    // The next moment diagnostics are due, if any are waiting.
    std::optional<Clock::time_point> NextDue() const;
    // Analyses and publishes every document whose diagnostics are due.
    void PublishDue(Clock::time_point now);

    bool ExitRequested() const { return exit_requested_; }
    // 0 after a shutdown request, 1 when the editor exited without one.
    int ExitCode() const { return shutdown_ ? 0 : 1; }

  private:
    void HandleRequest(const nlohmann::json& id, const std::string& method,
                       const nlohmann::json& params);
    void HandleNotification(const std::string& method, const nlohmann::json& params,
                            Clock::time_point now);
    nlohmann::json Answer(const std::string& method, const nlohmann::json& params);
    void Respond(const nlohmann::json& id, nlohmann::json result);
    void RespondError(const nlohmann::json& id, int code, const std::string& message);
    void Log(int type, const std::string& message);

    void ReadSettings(const nlohmann::json& settings);
    OpenDocument* Find(const nlohmann::json& params);
    // The document's analysis brought up to date with its text.
    OpenDocument& Analysed(OpenDocument& document);
    void Publish(OpenDocument& document);
    nlohmann::json WorkspaceSymbols(const std::string& query);

    Send send_;
    std::map<std::string, OpenDocument> documents_;
    std::vector<std::string> folders_;  // the workspace's folders, UTF-8 paths
    SavedSourceScenes saved_scenes_;
    PictureJudgements pictures_;  // kept across analyses
    SeverityChoices choices_;
    // The editor shows images in hovers (initializationOptions.hoverPictures).
    bool hover_pictures_ = false;
    bool initialized_ = false;
    bool shutdown_ = false;
    bool exit_requested_ = false;
};

}  // namespace kora::lsp
