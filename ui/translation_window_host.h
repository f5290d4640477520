#pragma once

#include <functional>
#include <memory>
#include <string>

#include "project/program_state.h"
#include "translator/translator.h"

namespace kora {

class TranslationWindow;
class EventLoopYield;

// Owns the translation window, which is loaded the first time a compile uses
// it and then lives until the program ends, and serves as the run's host.
class TranslationWindowHost : public TranslatorHost {
  public:
    TranslationWindowHost(const ProgramState& state, EventLoopYield& yield);
    ~TranslationWindowHost() override;

    bool IsLoaded() const { return form_ != nullptr; }
    TranslationWindow& Form();  // loads the window on first use
    void Show(const std::string& source_path);

    // Asked when the user closes the window while a compile runs; returns
    // false to keep the window open. It may ask for the running tool to stop.
    void SetCloseWhileBusy(std::function<bool()> handler) {
        close_while_busy_ = std::move(handler);
    }

    // A stop asked for by the user holds until the next compile shows the
    // window again; the core polls it between the polls of a running tool.
    void RequestStop() { stop_requested_ = true; }
    bool StopWasRequested() const { return stop_requested_; }

    void ClearLog() override;
    void AppendLogLine(const std::string& utf8_line) override;
    void HideWindow() override;
    void Yield();

  private:
    const ProgramState& state_;
    EventLoopYield& yield_;
    std::function<bool()> close_while_busy_;
    std::unique_ptr<TranslationWindow> form_;
    bool stop_requested_ = false;
};

}  // namespace kora
