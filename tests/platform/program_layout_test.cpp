/*
 * Checks where the program looks for its tools and resource sets, and which user data folder it
 * uses. FindProgramLayout is given the program folder, the user data folder and a callback that
 * answers whether a file exists; here that callback answers from an in-memory set of paths, so
 * each case describes an install without touching the disk. The user data tests set and restore
 * environment variables per case.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/file_helpers.h"
#include "platform/program_layout.h"
#include "platform/tool_files.h"
#include "tests/support/test_platform.h"

namespace kora::testing {
namespace {

// A path made of parts joined by this system's separator.
std::string Path(std::initializer_list<const char*> parts) {
    // An empty first part gives a leading separator: {"", "opt"} becomes "/opt" on POSIX.
    std::string path;
    for (const char* part : parts) {
        if (!path.empty()) path += kPathSeparator;
        path += part;
    }
    return path;
}

struct LayoutCase {
    const char* name;
    std::vector<std::string> tool_folders;  // the folders that hold the tools
    std::string user_data_folder;
    std::string expected_tools;
    std::vector<std::string> expected_sets;
};

// The program always lies in bin; a tool folder in lib/kora pairs with resource sets in share/kora
// under the same prefix, and the user data folder, when there is one, comes first.
TEST(ProgramLayout, ToolsAndResourceSetsFollowWhereTheProgramLies) {
    const std::string bin = Path({"", "opt", "k", "bin"});
    const std::string lib = Path({"", "opt", "k", "lib", "kora"});
    const std::string share = Path({"", "opt", "k", "share", "kora"});
    const std::string data = Path({"", "home", "u", "data", "kora"});
    const std::vector<LayoutCase> cases = {
        {"build tree or unpacked archive", {bin}, data, bin, {data, bin}},
        {"installed", {lib}, data, lib, {data, share}},
        // The program's own tools win over an installed copy.
        {"tools both beside and installed", {bin, lib}, data, bin, {data, bin}},
        // With no tools anywhere, the program folder is named as missing them.
        {"no tools", {}, data, bin, {data, bin}},
        {"no user data folder", {lib}, "", lib, {share}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<std::string> files;
        for (const std::string& folder : c.tool_folders) {
            for (const std::string& tool : ToolFileNames()) {
                // A folder holds tools here only because every name from ToolFileNames is put in
                // it.
                files.insert(folder + kPathSeparator + tool);
            }
        }
        const ProgramLayout layout =
            FindProgramLayout(bin, c.user_data_folder,
                              [&](const std::string& path) { return files.count(path) > 0; });
        EXPECT_EQ(layout.tool_folder, c.expected_tools);
        EXPECT_EQ(layout.resource_set_folders, c.expected_sets);
    }
}

TEST(ProgramLayout, FolderListForMessagesKeepsTheOrder) {
    const ProgramLayout layout{"t", {"a", "b"}};
    const std::string sep(1, kPathSeparator);
    // Each set folder gets the subfolder appended, and the results are joined by ", " in the
    // layout's order.
    EXPECT_EQ(ResourceSetFolderList(layout, kVerticalSetFolder),
              "a" + sep + "tategaki, b" + sep + "tategaki");
}

#ifndef _WIN32
TEST(UserDataFolder, XdgDataHomeThenTheHomeFolder) {
    struct Case {
        const char* data_home;  // nullptr: unset
        const char* home;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"/x/data", "/home/u", "/x/data/kora"},
        {nullptr, "/home/u", "/home/u/.local/share/kora"},
        {"", "/home/u/", "/home/u/.local/share/kora"},
        // A relative XDG_DATA_HOME is not valid and is passed over.
        {"relative/data", "/home/u", "/home/u/.local/share/kora"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data_home ? c.data_home : "(unset)");
        EnvironmentGuard home("HOME", c.home);
        // The guard is created even for an unset case so it restores the original value; the unset
        // then follows. An empty value behaves like an unset one, and a trailing '/' on HOME does
        // not double the separator.
        EnvironmentGuard data_home("XDG_DATA_HOME", c.data_home ? c.data_home : "");
        if (!c.data_home) UnsetEnvironment("XDG_DATA_HOME");
        EXPECT_EQ(UserDataFolder(), c.expected);
    }
}
#else
TEST(UserDataFolder, AppDataFolder) {
    EnvironmentGuard app_data("APPDATA", "C:\\Users\\u\\AppData\\Roaming");
    // The user data folder is APPDATA followed by "\kora".
    EXPECT_EQ(UserDataFolder(), "C:\\Users\\u\\AppData\\Roaming\\kora");
}
#endif

}  // namespace
}  // namespace kora::testing
