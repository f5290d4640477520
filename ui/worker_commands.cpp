#include "ui/worker_commands.h"

#include <QCoreApplication>
#include <QThread>

#include "ui/background_thread.h"
#include "ui/queued_observer.h"

namespace kora {
namespace {

// A copy the worker thread reads while the window's own fields stay free.
InMemoryProjectFields CopyOf(const ProjectFields& fields) {
    InMemoryProjectFields copy;
    for (int field = static_cast<int>(TextField::SourceFile);
         field <= static_cast<int>(TextField::SmallIcon); ++field)
        copy.SetText(TextField(field), fields.Text(TextField(field)));
    for (int field = static_cast<int>(CheckField::UseLargeIcon);
         field <= static_cast<int>(CheckField::Color16); ++field)
        copy.SetCheck(CheckField(field), fields.Check(CheckField(field)));
    return copy;
}

}  // namespace

// The compile's reports as the window's thread receives them: the person's
// messages, questions and translation window, and the stage for the
// progress; once the program is ending, no message and every answer No.
class WorkerCommands::WindowSide : public UserInterfaceObserver {
  public:
    WindowSide(WorkerCommands& owner, UserInterface& ui)
        : UserInterfaceObserver(ui), owner_(owner) {}

    void StageStarted(CompileStage stage) override { emit owner_.StageStarted(stage); }
    void Message(const std::string& text) override {
        if (!owner_.quitting_) UserInterfaceObserver::Message(text);
    }
    bool Ask(Question question) override {
        return !owner_.quitting_ && UserInterfaceObserver::Ask(question);
    }
    void StillRunning() override {}

  private:
    WorkerCommands& owner_;
};

WorkerCommands::WorkerCommands(ProgramState& state, CompileCommand& compiler, UserInterface& ui,
                               QObject* parent)
    : QObject(parent),
      state_(state),
      compiler_(compiler),
      ui_(ui),
      window_side_(std::make_unique<WindowSide>(*this, ui)),
      queue_(std::make_unique<ReportQueue>()) {}

WorkerCommands::~WorkerCommands() {
    StopForQuit();
    WaitUntilIdle();
}

bool WorkerCommands::StartCompile() {
    CompileOutcome refused = CompileOutcome::kRefusedBusy;
    std::optional<CompileRequest> request = compiler_.Begin(refused);
    if (!request) return false;
    compiling_ = true;
    stop_ = std::stop_source();
    auto result = std::make_shared<CompileResult>();
    auto captured = std::make_shared<CompileRequest>(std::move(*request));
    Launch([this, captured, result, stop = StopToken(stop_.get_token())] {
        QueuedObserver observer(*queue_, *window_side_);
        *result = compiler_.Run(*captured, observer, stop);
        Finished([this, captured, result] { compiler_.Finish(*captured, std::move(*result)); });
    });
    emit WorkStarted(true);
    return true;
}

bool WorkerCommands::StartCheck(const ProjectFields& fields,
                                std::function<void(const CheckReport&)> show) {
    // The translation window and its log belong to the running work.
    if (state_.IsBusy) {
        ui_.Beep();
        return false;
    }
    state_.IsBusy = true;
    compiling_ = false;
    Launch([this, fields = CopyOf(fields), show = std::move(show)] {
        auto report = std::make_shared<CheckReport>(CheckProjectFields(fields));
        Finished([this, report, show] {
            state_.IsBusy = false;
            show(*report);
        });
    });
    emit WorkStarted(false);
    return true;
}

void WorkerCommands::Launch(std::function<void()> work) {
    thread_.reset(CreateBackgroundThread(std::move(work)));
    thread_->start();
}

// Called last on the worker thread: the end reaches the window's thread
// after every report the work queued before it.
void WorkerCommands::Finished(std::function<void()> on_this_thread) {
    queue_->Post([this, on_this_thread = std::move(on_this_thread)] {
        thread_->wait();
        thread_.reset();
        compiling_ = false;
        on_this_thread();
        emit WorkFinished();
    });
}

void WorkerCommands::Stop() {
    if (CompileRunning()) stop_.request_stop();
}

void WorkerCommands::StopForQuit() {
    quitting_ = true;
    Stop();
}

void WorkerCommands::WaitUntilIdle() {
    // Not a nested QEventLoop: once the program was told to quit, a new
    // loop returns at once, while the work still needs its reports taken.
    while (Running()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace kora
