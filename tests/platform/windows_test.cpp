// Windows only: drive letters and backslashes, the program folder, folders
// compared without regard to case, and the shell's Open verb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "../support/temp_folder.h"
#include "file_helpers.h"
#include "native_path.h"
#include "process.h"

namespace kora::testing {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

TEST(WindowsPaths, DriveLettersAndBothSeparatorsNameTheSameFile) {
    TempFolder folder;
    std::filesystem::create_directory(PathFromUtf8(folder.Path("Novel")));
    WriteFile(folder.Path("Novel\\丘.txt"), "text");
    const std::string path = folder.Path("Novel\\丘.txt");
    ASSERT_EQ(path[1], ':') << path;  // a drive letter
    EXPECT_TRUE(FileExists(path));
    std::string forward = path;
    std::replace(forward.begin(), forward.end(), '\\', '/');
    EXPECT_TRUE(FileExists(forward));
    EXPECT_TRUE(FileExists(Lower(path)));
    EXPECT_EQ(FileNamePart(path), "丘.txt");
    EXPECT_EQ(DirectoryPart(path), folder.Path("Novel\\"));
}

TEST(WindowsPaths, FoldersDifferingInCaseAndSeparatorsAreTheSame) {
    TempFolder folder;
    std::filesystem::create_directory(PathFromUtf8(folder.Path("Novel")));
    std::filesystem::create_directory(PathFromUtf8(folder.Path("Other")));
    std::string other_spelling = Lower(folder.Path("NOVEL"));
    std::replace(other_spelling.begin(), other_spelling.end(), '\\', '/');
    EXPECT_TRUE(SameFolder(folder.Path("Novel"), other_spelling));
    EXPECT_FALSE(SameFolder(folder.Path("Novel"), folder.Path("Other")));
}

TEST(WindowsPaths, TheProgramFolderHoldsTheRunningExecutable) {
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '\\');
    EXPECT_TRUE(FileExists(folder + "\\platform_windows_tests.exe")) << folder;
}

TEST(WindowsShell, OpenRefusesAFileThatDoesNotExist) {
    TempFolder folder;
    EXPECT_FALSE(OpenWithShell(folder.Path("missing.prc")));
}

}  // namespace
}  // namespace kora::testing
