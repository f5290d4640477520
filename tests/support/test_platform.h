#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What the tests need from the system, with one implementation file per
// platform (test_platform_posix.cpp, test_platform_windows.cpp).
namespace kora::testing {

void SetEnvironment(const std::string& name, const std::string& value);
void UnsetEnvironment(const std::string& name);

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
