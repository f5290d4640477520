/*
 * Builds the pilrc and build-prc starts from the compile's inputs. The argument vector and the
 * display text are made side by side but differ: the text quotes each file and shows the escaped
 * UTF-8 name, while the vector passes the raw Shift-JIS bytes.
 */
#include "compile/tool_commands.h"

#include "compile/own_build.h"
#include "platform/program_arguments.h"
#include "platform/tool_files.h"
#include "translator/escaping.h"

namespace kora {
namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

ToolCommand PilrcCommand(const std::string& script_file_name, const std::string& picture_folder) {
    ToolCommand command;
    command.arguments = {kPilrcFileName,         "-L", "JAPAN", "-Fj", "-I", picture_folder,
                         "./" + script_file_name};
    // The text leaves out the -I folder, which only the vector carries.
    command.text = std::string(kPilrcFileName) + " -L JAPAN -Fj " + Quoted(script_file_name);
    return command;
}

ToolCommand BuildPrcCommand(const BuildPrcInputs& inputs) {
    ToolCommand command;
    command.arguments = {kBuildPrcFileName};
    command.text = std::string(kBuildPrcFileName) + " ";
    // Only a data database gets a -t option; a standalone build passes no type.
    if (inputs.kind == DatabaseKind::kData) {
        command.arguments.insert(command.arguments.end(), {"-t", kDataDatabaseType});
        command.text += std::string("-t ") + kDataDatabaseType + " ";
    }
    command.arguments.push_back("--");
    command.arguments.push_back(inputs.built_file);
    command.arguments.push_back(ShiftJisToArgument(inputs.palm_name_bytes));
    command.arguments.push_back(inputs.creator_id);
    // The text shows the output field, while the vector passes the built file name.
    command.text += Quoted(inputs.output_file) + " ";
    command.text += Quoted(EscapeBackslashBytes(std::string_view(inputs.palm_name))) + " ";
    command.text += Quoted(inputs.creator_id) + " ";
    // The .grc files come before the .bin files, each set in the order listed.
    for (const auto* files : {&inputs.grc_files, &inputs.bin_files}) {
        for (const std::string& file : *files) {
            command.arguments.push_back(file);
            command.text += Quoted(file) + " ";
        }
    }
    return command;
}

}  // namespace kora
