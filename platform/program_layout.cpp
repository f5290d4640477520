/*
 * Decides where the tools and resource sets live by probing for the tool files through an
 * existence test the caller supplies, so the choice can be checked without touching the disk.
 * FindProgramLayout tries the program folder first and falls back to an installed prefix layout.
 * CurrentProgramLayout feeds it the real folders. ResourceSetFolderList formats the search order
 * for messages.
 */
#include "platform/program_layout.h"

#include "platform/file_helpers.h"
#include "platform/tool_files.h"

namespace kora {
namespace {

bool HoldsTheTools(const std::string& folder,
                   const std::function<bool(const std::string&)>& exists) {
    for (const std::string& tool : ToolFileNames()) {
        // One missing tool is enough to reject the folder.
        if (!exists(folder + kPathSeparator + tool)) return false;
    }
    return true;
}

// The folder above folder, or empty at the top.
std::string ParentFolder(const std::string& folder) {
    const size_t separator = folder.find_last_of("/\\");
    // For "/bin" the separator is at 0, so the parent is empty and no installed prefix is tried;
    // "/usr/bin" gives "/usr".
    if (separator == std::string::npos || separator == 0) return {};
    return folder.substr(0, separator);
}

}  // namespace

ProgramLayout FindProgramLayout(const std::string& program_folder,
                                const std::string& user_data_folder,
                                const std::function<bool(const std::string&)>& exists) {
    ProgramLayout layout;
    if (!user_data_folder.empty()) layout.resource_set_folders.push_back(user_data_folder);
    const std::string sep(1, kPathSeparator);
    const std::string prefix = ParentFolder(program_folder);
    const std::string installed_tools = prefix + sep + "lib" + sep + "kora";
    // The installed layout is chosen only when the program folder lacks a tool and prefix/lib/kora
    // has all of them; otherwise the program folder serves for both.
    if (!HoldsTheTools(program_folder, exists) && !prefix.empty() &&
        HoldsTheTools(installed_tools, exists)) {
        layout.tool_folder = installed_tools;
        layout.resource_set_folders.push_back(prefix + sep + "share" + sep + "kora");
        return layout;
    }
    layout.tool_folder = program_folder;
    layout.resource_set_folders.push_back(program_folder);
    return layout;
}

ProgramLayout CurrentProgramLayout() {
    return FindProgramLayout(ProgramFolder(), UserDataFolder(), FileExists);
}

std::string ResourceSetFolderList(const ProgramLayout& layout, const std::string& set_folder) {
    std::string list;
    for (const std::string& folder : layout.resource_set_folders) {
        if (!list.empty()) list += ", ";
        list += folder + kPathSeparator + set_folder;
    }
    return list;
}

}  // namespace kora
