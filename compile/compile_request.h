#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "project/questions.h"
#include "translator/compile_settings.h"

namespace kora {

// How a compile ended; the windows ignore it, the command line maps it to
// its exit status.
enum class CompileOutcome {
    kCheckFailed,
    kRefusedBusy,
    kTranslationFailed,
    kCancelled,
    kBuildFailed,
    kBuilt,
    kInterrupted,
    kFolderInUse,
};

// The steps a compile reports as it enters them.
enum class CompileStage { kTranslation, kPictureCheck, kResourceCompiler, kPrcBuilder };

// Hands the finished PRC file to the desktop; false when that was refused.
using ShellOpener = std::function<bool(const std::string& path)>;

// Everything a compile needs, taken once when it starts: nothing the compile
// does afterwards reads the project's fields again.
struct CompileRequest {
    // The source as a full path.
    std::string source;
    // The output field as typed, and the path it resolves to.
    std::string output_field;
    std::string output;
    // The name on the handheld and the creator, as the project holds them.
    std::string palm_name;
    std::string creator_id;
    CompileSettings settings;
    // The project file's contents, saved beside the source once the source
    // folder is held: nothing is saved when absent, and an empty text is a
    // project that could not be written.
    std::optional<std::string> project_bytes;
    // The folder of the tools and the resource sets, without its closing
    // separator.
    std::string program_folder;
    // The answers to the two questions; a question without an answer is
    // asked through the observer.
    std::optional<bool> overwrite_output;
    std::optional<bool> install;
    // How long the compile waits for another compile of the same source
    // folder, in this process or another, before it refuses; a negative
    // wait lasts as long as the folder is held, or until a stop.
    int folder_wait_milliseconds = 0;
    // A rebuild replaces the project's own earlier build (a Palm database of
    // the same name, type and creator) without asking; any other file of the
    // output's name is still asked about. Off: every existing file is asked about.
    bool replace_earlier_build = false;
    ShellOpener open_with_shell;
};

// What a compile tells its caller while it runs, on the compile's own
// thread, in the order it happens. Every call has a default that does
// nothing, except the question, whose default answer is No.
class CompileObserver {
  public:
    virtual ~CompileObserver() = default;
    virtual void StageStarted(CompileStage) {}
    // The log is about to receive the lines of a run for this source.
    virtual void ShowLog(const std::string& /*source*/) {}
    virtual void LogCleared() {}
    virtual void LogLine(const std::string& /*line*/) {}
    // The translation ended without an error; the log has nothing to show.
    virtual void TranslationSucceeded() {}
    // A message for the person, shown exactly as given.
    virtual void Message(const std::string& /*text*/) {}
    virtual void Beep() {}
    virtual bool Ask(Question) { return false; }
    // A sign of life between two steps and while the compile waits for a
    // tool or a folder; it must be cheap.
    virtual void StillRunning() {}
};

// Whether the caller asked a running compile to stop: from a stop source,
// or from a test of the caller's own (a signal flag, a window's button).
class StopToken {
  public:
    StopToken() = default;
    StopToken(std::stop_token token)  // NOLINT(google-explicit-constructor)
        : asked_([token] { return token.stop_requested(); }) {}
    explicit StopToken(std::function<bool()> asked) : asked_(std::move(asked)) {}

    bool StopRequested() const { return asked_ && asked_(); }

  private:
    std::function<bool()> asked_;
};

// What a compile leaves behind.
struct CompileResult {
    CompileOutcome outcome = CompileOutcome::kBuildFailed;
    // The output the compile built, and its size in bytes; only when built.
    std::string prc_path;
    std::optional<std::uintmax_t> prc_size;
    // The translation's error code and source line (0 when none).
    int32_t translation_error = 0;
    int32_t translation_error_line = 0;
    // The translation's error placed at its word, as the log ends with it;
    // nullopt when the error belongs to no line of the scenario.
    std::optional<std::string> translation_error_place;
    // Whether the project file was written; nullopt when the compile ended
    // before its turn came.
    std::optional<bool> project_saved;
    // Every line the log received, in order.
    std::vector<std::string> log_lines;
    // The command lines of the tools, as text, in the order they ran.
    std::vector<std::string> tool_command_lines;
};

}  // namespace kora
