#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "project/user_interface.h"
#include "translator/translator.h"

namespace kora::testing {

// The person, scripted: every message, question and beep is recorded in
// order, and each question takes the next scripted answer (No when the
// script has run out, which the recorded events make visible). The
// translation window is a log in memory; the window tests put the real one
// behind it by overriding the four translation-window calls.
class ScriptedUserInterface : public UserInterface, public TranslatorHost {
  public:
    void ShowMessage(const std::string& text) override {
        events.push_back("message: " + text);
        messages.push_back(text);
    }
    bool AskYesNo(Question question) override {
        const std::string text = QuestionText(question);
        events.push_back("question: " + text);
        questions.push_back(text);
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        if (on_answer) on_answer(text, answer);
        return answer;
    }
    void Beep() override {
        events.push_back("beep");
        ++beeps;
    }
    void Yield() override {
        if (on_yield) on_yield();
    }
    bool StopRequested() override { return stop_requested && stop_requested(); }
    void ShowTranslationWindow(const std::string& source_path) override {
        events.push_back("translation window: " + source_path);
    }
    TranslatorHost& TranslationLog() override { return *this; }

    void ClearLog() override { log.clear(); }
    void AppendLogLine(const std::string& line) override { log.push_back(line); }
    void HideWindow() override { events.push_back("translation window hidden"); }

    std::vector<std::string> events;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    int beeps = 0;
    std::vector<std::string> log;
    std::deque<bool> answers;
    // A step of the test that runs while the core waits, as a person's
    // action would arrive between two passes of the event loop.
    std::function<void()> on_yield;
    std::function<bool()> stop_requested;
    std::function<void(const std::string&, bool)> on_answer;
};

}  // namespace kora::testing
