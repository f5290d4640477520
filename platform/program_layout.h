#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kora {

// The names of the player's resource-set folders, for vertical and for
// horizontal text.
inline constexpr const char* kVerticalSetFolder = "tategaki";
inline constexpr const char* kHorizontalSetFolder = "yokogaki";

// Where the programs find what they need besides themselves.
struct ProgramLayout {
    // The folder that holds pilrc and build-prc, without a trailing separator.
    std::string tool_folder;
    // The folders that may hold the player's resource-set folders (tategaki/,
    // yokogaki/), without trailing separators, in the order they are looked
    // in: the user's data folder first (when known), then the folder the
    // program's files came with.
    std::vector<std::string> resource_set_folders;
};

// The layout for a program in program_folder. A program folder that holds
// the tools is a build tree or an unpacked archive: the resource sets are
// looked for beside the program too. One without them whose ../lib/kora holds
// them is an installed program (PREFIX/bin): the tools are there, and the
// resource sets are looked for in PREFIX/share/kora. exists tells whether a
// file exists.
ProgramLayout FindProgramLayout(const std::string& program_folder,
                                const std::string& user_data_folder,
                                const std::function<bool(const std::string&)>& exists);

// The layout of the running program, with the user's data folder.
ProgramLayout CurrentProgramLayout();

// The user's own data folder for these programs, without a trailing
// separator: $XDG_DATA_HOME/kora (~/.local/share/kora when XDG_DATA_HOME is
// unset or not an absolute path), or %APPDATA%\kora on Windows. Empty when
// neither the variables nor a home folder are known.
std::string UserDataFolder();

// Where the window keeps the settings of application: an INI file in the
// user's configuration folder ($XDG_CONFIG_HOME, by default ~/.config), or
// a registry key under the current user on Windows.
std::string UserSettingsLocation(const std::string& application);

// The resource-set folders of one kind (tategaki or yokogaki) in the order
// they are looked in, for messages: "A/yokogaki, B/yokogaki".
std::string ResourceSetFolderList(const ProgramLayout& layout, const std::string& set_folder);

}  // namespace kora
