/*
 * Compiles one resource script into resource files. It parses the arguments and checks that the
 * output folder exists, then reads the script file and runs ReadScript against a FileScriptHost.
 * The host is committed only after the whole script has been read without error. A usage error
 * prints the usage text. A failure from the script or the commit is printed as the script path,
 * the line when one is known, and the message. Any failure exits with 1, and success exits with 0.
 */
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "platform/native_path.h"
#include "platform/process.h"
#include "platform/program_arguments.h"
#include "platform/staged_file.h"
#include "tools/common/file_error.h"
#include "tools/pilrc/command_line.h"
#include "tools/pilrc/file_host.h"
#include "tools/pilrc/script_reader.h"

namespace {

// Returns the exit status 1 so that callers can write `return Fail(...)` directly.
int Fail(const std::string& message) {
    std::cerr << "pilrc: error: " << message << '\n';
    return 1;
}

}  // namespace

namespace {

int Run(int argc, char** argv) {
    using namespace kora;
    // Both calls run before any argument is parsed or any file is read, so they cover the whole
    // run.
    RemoveStagedFilesOnStopSignals();
    EndWithStarter();
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    auto command = pilrc::ParsePilrcArguments(arguments);
    if (!command.IsOk()) {
        std::cerr << "pilrc: error: " << command.GetError().message << '\n'
                  << pilrc::kPilrcUsage << '\n';
        return 1;
    }
    const pilrc::PilrcCommand& run = command.Value();

    std::error_code error;
    // An empty output folder means the current folder.
    const std::string output_folder = run.output_folder.empty() ? "." : run.output_folder;
    // The error_code overload makes a missing or unreadable folder return false instead of
    // throwing, so both cases get the same message.
    if (!std::filesystem::is_directory(NativeFolderPath(output_folder), error)) {
        return Fail("output folder " + output_folder + " does not exist");
    }
    auto script = tools::ReadInputFile(run.script_path);
    if (!script.IsOk()) return Fail(script.GetError().message);

    pilrc::FileScriptHost host(run.script_path, run.include_folders, output_folder);
    tools::Status status = pilrc::ReadScript(script.Value(), run.script, host);
    // Commit is called only when reading succeeded; its status then replaces the read status, so a
    // failed commit is reported like a script error.
    if (status.IsOk()) status = host.Commit();
    if (!status.IsOk()) {
        const tools::Error& failure = status.GetError();
        std::cerr << run.script_path;
        // A line of 0 means the error belongs to no line, and the message is then "path: error:
        // message".
        if (failure.line > 0) std::cerr << ':' << failure.line;
        std::cerr << ": error: " << failure.message << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

// Running out of memory is a failure like any other, never an abort.
int main(int argc, char** argv) {
    // Only std::bad_alloc is caught here; any other exception still leaves main.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "pilrc: error: out of memory\n";
        return 1;
    }
}
