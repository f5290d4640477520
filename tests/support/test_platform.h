#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the tests need from the system, with one implementation file per
// platform (test_platform_posix.cpp, test_platform_windows.cpp).
namespace kora::testing {

// The ending of a program's file name, the variable naming the folder for
// temporary files and the one naming the folder the user's data folder lies
// in.
// The variables naming the folders a compile's work area is looked for in
// before the temporary folder, first to last.
#ifdef _WIN32
inline constexpr const char* kWorkAreaVariables[] = {"LOCALAPPDATA"};
#else
inline constexpr const char* kWorkAreaVariables[] = {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME"};
#endif
#ifdef _WIN32
inline constexpr const char* kProgramSuffix = ".exe";
inline constexpr const char* kTemporaryFolderVariable = "TMP";
inline constexpr const char* kUserDataVariable = "APPDATA";
#else
inline constexpr const char* kProgramSuffix = "";
inline constexpr const char* kTemporaryFolderVariable = "TMPDIR";
inline constexpr const char* kUserDataVariable = "XDG_DATA_HOME";
#endif

void SetEnvironment(const std::string& name, const std::string& value);
void UnsetEnvironment(const std::string& name);

// Gives an environment variable a value while it lives; the earlier value,
// or its absence, comes back after.
class EnvironmentGuard {
  public:
    EnvironmentGuard(std::string name, const std::string& value) : name_(std::move(name)) {
        if (const char* earlier = std::getenv(name_.c_str())) earlier_ = earlier;
        SetEnvironment(name_, value);
    }
    ~EnvironmentGuard() {
        if (earlier_)
            SetEnvironment(name_, *earlier_);
        else
            UnsetEnvironment(name_);
    }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

  private:
    std::string name_;
    std::optional<std::string> earlier_;
};

struct ProgramRun {
    int exit_status = -1;  // -1 when the program could not start or did not exit
    std::string output;    // standard output
    std::string errors;    // standard error
};

// Runs `program` with `arguments` (those after its own name) in `folder`
// (the current one when empty), never through a shell, with its standard
// output and standard error captured apart and no standard input.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder = "");

// The console a started program writes to and reads from.
enum class Console {
    kShared,  // ours, as for a program started from a command prompt
    // Windows: one of its own, without a window, as a program dropped onto
    // in Explorer gets; a Ctrl-C can be sent to it alone. POSIX: ours.
    kOwn,
};

// A program started as RunProgram starts it and left running, its standard
// input a pipe the test writes to. Ended at once if it still runs when this
// goes.
class StartedProgram {
  public:
    StartedProgram(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& folder = "", Console console = Console::kShared);
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool Started() const;
    void Write(const std::string& bytes);
    // What it has written to its standard error so far.
    std::string ErrorsSoFar() const;
    // Whether it ends within the time.
    bool EndsWithin(int milliseconds);
    // A Ctrl-C, as typed on its terminal (SIGINT) or its own console
    // (CTRL_C_EVENT). False when it could not be sent.
    bool Interrupt();
    // Closes its standard input and waits for its end.
    ProgramRun Wait();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// A file's identity on the disk, its permissions or attributes, and the time
// it was last changed, to the system's precision: what tells a file apart
// from a copy put in its place.
struct FileStamp {
    uint64_t identity = 0;
    uint32_t mode = 0;
    int64_t modified = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& path);

// While it lives, no file this process writes can grow past `bytes`, as on
// a full disk. Holds() is false where the system has no such limit.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Holds() const { return state_ != nullptr; }

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kora::testing
