/*
 * Resolves a command-line argument to a scenario source. A path that is not a project file is
 * returned as it is. A project file is read and decoded and its source field taken, with a note
 * whenever ChooseProjectSource names a file.
 */
#include "cli/project_source.h"

#include "platform/file_helpers.h"
#include "platform/text_suffix.h"
#include "project/project.h"
#include "project/project_fields.h"
#include "project/project_file.h"
#include "project/project_messages.h"

namespace kora::cli {

ProjectSource SourceOfArgument(const std::string& argument) {
    ProjectSource found;
    if (!IsProjectFilePath(argument)) {
        found.ok = true;
        found.source = argument;
        return found;
    }
    std::string bytes;
    if (const FileStatus read = ReadProjectFile(argument, bytes); !read) {
        found.failure = argument + ": " + read.failure.reason;
        return found;
    }
    InMemoryProjectFields fields;
    if (!DecodeProjectFile(bytes, fields)) {
        found.failure = argument + ": not a project file";
        return found;
    }
    // Drops the four-character project suffix, so story.txt.krv gives story.txt, the source beside
    // the project.
    const std::string beside = argument.substr(0, argument.size() - 4);
    found.ok = true;
    if (const std::optional<std::string> named = ChooseProjectSource(fields, beside)) {
        found.note = SourceChoiceNote(*named, fields.Text(TextField::SourceFile));
    }
    found.source = fields.Text(TextField::SourceFile);
    return found;
}

}  // namespace kora::cli
