/*
 * Prints, for korac paths, where the programs look for the player's resource sets and which folder
 * a compile would take. After the sets it prints the tool folder, the compile work area and the
 * settings location. For each set, the base folders come in the order CurrentProgramLayout gives
 * them, and the first folder holding any *.grc is marked used.
 */
#include "cli/paths_command.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "cli/usage.h"
#include "platform/file_helpers.h"
#include "platform/native_path.h"
#include "platform/program_layout.h"
#include "platform/work_area.h"
#include "project/settings_store.h"

namespace kora::cli {
namespace {

// What a resource-set folder holds, for the listing.
std::string SetFolderState(const std::string& folder) {
    // Classifies a folder as missing, as holding no *.grc, or by its count of them. The caller
    // recognises the first two cases by their exact text, so that wording must stay in step with
    // the check in RunPathsCommand.
    std::error_code error;
    if (!std::filesystem::is_directory(NativeFolderPath(folder), error)) return "missing";
    const size_t count = ListMatchingFiles(folder + kPathSeparator + "*.grc").size();
    if (count == 0) return "no *.grc";
    return std::to_string(count) + (count == 1 ? " *.grc file" : " *.grc files");
}

}  // namespace

int RunPathsCommand(const std::vector<std::string>& arguments) {
    if (!arguments.empty()) {
        UsageError("paths takes no arguments");
        return kExitUsage;
    }
    const ProgramLayout layout = CurrentProgramLayout();
    std::cout << "The player's resource sets (*.grc), looked for in this order; a compile\n"
                 "takes the first folder of the set it needs that holds any:\n";
    for (const char* set : {kVerticalSetFolder, kHorizontalSetFolder}) {
        bool taken = false;
        for (const std::string& base : layout.resource_set_folders) {
            const std::string folder = base + kPathSeparator + set;
            const std::string state = SetFolderState(folder);
            const bool holds = state != "missing" && state != "no *.grc";
            std::cout << "  " << folder << "  (" << state << (holds && !taken ? ", used" : "")
                      << ")\n";
            // taken is reset for each set, so the vertical and the horizontal set each mark their
            // own first folder.
            taken = taken || holds;
        }
    }
    std::cout << "Resource compiler and PRC builder: " << layout.tool_folder << "\n";
    CompileArea area;
    // Opening creates the work area when it is missing. Its notes are printed even when opening
    // failed, but the path only when opening succeeded.
    const bool opened = area.Open().ok;
    for (const std::string& note : area.Notes()) std::cout << note << "\n";
    if (opened) std::cout << "Work folders of compiles: " << area.Path() << "\n";
    std::cout << "The window's settings: " << UserSettingsLocation(kSettingsApplication) << "\n";
    return kExitSuccess;
}

}  // namespace kora::cli
