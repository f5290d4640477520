/*
 * Runs build-prc. It parses the arguments, converts the database name, picks the date from
 * SOURCE_DATE_EPOCH or the clock, and hands them to BuildDatabase. Each error or warning goes to
 * standard error with the build-prc prefix. Any failure ends with status 1, including running out
 * of memory anywhere inside Run.
 */
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/program_arguments.h"
#include "platform/staged_file.h"
#include "tools/build_prc/build_database.h"
#include "tools/build_prc/command_line.h"
#include "tools/build_prc/palm_date.h"

namespace {

int Run(int argc, char** argv) {
    using namespace kora;
    RemoveStagedFilesOnStopSignals();
    EndWithStarter();
    const std::vector<std::string> arguments = ProgramArguments(argc, argv);
    auto command = prc::ParseBuildPrcArguments(arguments);
    if (!command.IsOk()) {
        std::cerr << "build-prc: error: " << command.GetError().message << '\n'
                  << prc::kBuildPrcUsage << '\n';
        return 1;
    }
    // The name is replaced by the converted bytes before building; when conversion yields no
    // value, the run stops with status 1.
    std::optional<std::string> name = ShiftJisFromArgument(command.Value().name);
    if (!name) {
        std::cerr << "build-prc: error: the database name '" << command.Value().name
                  << "' has a character Shift-JIS cannot hold\n";
        return 1;
    }
    command.Value().name = *name;
    std::optional<std::string_view> source_date_epoch;
    if (const char* value = std::getenv("SOURCE_DATE_EPOCH")) source_date_epoch = value;
    auto date = prc::DatabaseDate(source_date_epoch, std::time(nullptr));
    // A date failure becomes the status, so BuildDatabase is only called, and date.Value() only
    // read, when the date is valid.
    tools::Status status = date.IsOk() ? tools::Status::Ok() : tools::Status(date.GetError());
    if (status.IsOk()) {
        status = prc::BuildDatabase(command.Value(), date.Value(), [](const std::string& warning) {
            std::cerr << "build-prc: warning: " << warning << '\n';
        });
    }
    if (!status.IsOk()) {
        std::cerr << "build-prc: error: " << status.GetError().message << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

// Running out of memory is a failure like any other, never an abort.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::cerr << "build-prc: error: out of memory\n";
        return 1;
    }
}
