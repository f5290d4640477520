/*
 * Builds one resource database from a command in a fixed order. First the header values are
 * checked: a bad name stops the build, while a creator or type of the wrong length only warns.
 * Then each input must be a raw resource file whose name gives its type and ID; a later file with
 * a key already taken is skipped with a warning. The resource count is limited, and an application
 * without code #1 gets a warning. The header with its map, then every data block, go through one
 * StagedFile, and the first failing step's status is returned.
 */
#include "tools/build_prc/build_database.h"

#include <map>

#include "platform/staged_file.h"
#include "tools/build_prc/prc_builder.h"
#include "tools/build_prc/resource_file_name.h"
#include "tools/common/file_error.h"

namespace kora::prc {

namespace {

tools::Status CheckHeaderValues(const BuildPrcCommand& command, const WarningSink& warn) {
    if (command.name.empty()) return tools::Error{"the database name is empty"};
    // The name must be shorter than kDatabaseNameSize, so it holds at most kDatabaseNameSize - 1
    // bytes; a name of exactly kDatabaseNameSize bytes is refused.
    if (command.name.size() >= kDatabaseNameSize) {
        return tools::Error{"the database name '" + command.name + "' is " +
                            std::to_string(command.name.size()) + " bytes; at most " +
                            std::to_string(kDatabaseNameSize - 1) + " fit"};
    }
    // The pairs refer to the command's own strings, so one loop reports both values under their
    // own labels.
    for (const auto& [what, value] :
         {std::pair<const char*, const std::string&>{"creator ID", command.creator},
          {"database type", command.type}}) {
        // A wrong length is only reported; the build goes on with the value as given.
        if (value.size() != 4) {
            warn(std::string(what) + " '" + value + "' is not four bytes; " +
                 (value.size() < 4 ? "padded with zero bytes" : "only the first four are used"));
        }
    }
    return tools::Status::Ok();
}

}  // namespace

tools::Status BuildDatabase(const BuildPrcCommand& command, uint32_t date,
                            const WarningSink& warn) {
    // The header is checked before any input is read or the output created, so a bad name leaves
    // no file behind.
    if (tools::Status checked = CheckHeaderValues(command, warn); !checked.IsOk()) return checked;

    PrcBuilder builder;
    // Kept only to name, in the duplicate warning, the file that supplied the key first.
    std::map<ResourceKey, std::string> origins;
    for (const std::string& input : command.inputs) {
        // Every input must be a raw resource; one unsuitable file ends the whole build with an
        // error.
        if (InputKindOf(input) != InputKind::kRawResource) {
            return tools::Error{input + ": only resource files (.bin, .grc) can be added"};
        }
        auto key = ResourceKeyFromFileName(input);
        if (!key.IsOk()) return tools::Error{input + ": " + key.GetError().message};
        // The duplicate is caught before its file is read. For example, when two files give the
        // same type and ID, the second is never opened.
        if (builder.Contains(key.Value())) {
            // The first file of a type and ID wins.
            warn("resource '" + key.Value().type + "' #" + std::to_string(key.Value().id) +
                 " already obtained from '" + origins[key.Value()] + "'; '" + input + "' ignored");
            continue;
        }
        // A read failure returns at once; the output has not been created yet.
        auto data = tools::ReadInputFile(input);
        if (!data.IsOk()) return data.GetError();
        origins[key.Value()] = input;
        builder.Add(key.Value(), std::move(data.Value()));
    }
    // Checked after every input is added, so it counts only the kept, non-duplicate resources.
    if (builder.Count() > 0xFFFF) {
        return tools::Error{std::to_string(builder.Count()) +
                            " resources are more than a database holds (65535)"};
    }
    // Only an application type is expected to carry code #1; other types are not warned.
    if (command.type == "appl" && !builder.Contains(ResourceKey{"code", 1})) {
        warn("no resource 'code' #1: the application has no code (add the player's .grc files)");
    }

    DatabaseHeader header;
    header.name = command.name;
    header.type = command.type;
    header.creator = command.creator;
    header.date = date;
    // `written` chains the steps: each write runs only while every earlier one succeeded, so the
    // first failure is the status returned.
    StagedFile output;
    FileStatus written = output.Create(command.output_path);
    if (written) written = output.Write(builder.HeaderAndMap(header));
    builder.ForEachData([&](const std::string& data) {
        if (written) written = output.Write(data);
    });
    // After any failure Commit is skipped, so nothing appears at output_path.
    if (written) written = output.Commit();
    return tools::ToStatus(written);
}

}  // namespace kora::prc
