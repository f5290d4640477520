#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <stop_token>

#include "check/scenario_check.h"
#include "compile/compile_command.h"
#include "project/program_state.h"
#include "project/project_fields.h"
#include "project/user_interface.h"

class QThread;

namespace kora {

class ReportQueue;

// The window's compile and check, each run on a worker thread so that the
// window answers while they run. One runs at a time: the program state's
// busy flag is set from the start to the end, and the commands that would
// disturb the work refuse meanwhile as they always did. Everything the
// person sees happens on the window's thread.
class WorkerCommands : public QObject {
    Q_OBJECT

  public:
    WorkerCommands(ProgramState& state, CompileCommand& compiler, UserInterface& ui,
                   QObject* parent = nullptr);
    // Stops the work still running and waits for its end.
    ~WorkerCommands() override;

    // Starts a compile of the fields as they are now. A refusal (busy) and
    // a failed check are shown at once, and nothing starts: false then.
    bool StartCompile();
    // Starts a check of the fields as they are now; `show` gets the report
    // on this thread. Refused with a beep while work runs: false then.
    bool StartCheck(const ProjectFields& fields, std::function<void(const CheckReport&)> show);

    bool Running() const { return static_cast<bool>(thread_); }
    bool CompileRunning() const { return Running() && compiling_; }
    // Asks a running compile to stop: the translation at its next line, a
    // tool at its next poll; the compile then cleans up and ends.
    void Stop();
    // Stop, for a program that is ending: the compile's remaining questions
    // are answered No and its messages are not shown.
    void StopForQuit();
    // Runs the event loop until no work runs.
    void WaitUntilIdle();

  signals:
    void WorkStarted(bool compile);
    void StageStarted(kora::CompileStage stage);
    void WorkFinished();

  private:
    class WindowSide;

    void Launch(std::function<void()> work);
    void Finished(std::function<void()> on_this_thread);

    ProgramState& state_;
    CompileCommand& compiler_;
    UserInterface& ui_;
    std::unique_ptr<WindowSide> window_side_;
    std::unique_ptr<ReportQueue> queue_;
    std::unique_ptr<QThread> thread_;
    std::stop_source stop_;
    bool compiling_ = false;
    bool quitting_ = false;
};

}  // namespace kora
