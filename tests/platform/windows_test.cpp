// Windows only: drive letters and backslashes, the program folder, folders
// compared without regard to case, and the shell's Open verb.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/file_helpers.h"
#include "platform/native_path.h"
#include "platform/process.h"
#include "tests/support/temp_folder.h"

namespace kora::testing {
namespace {

std::string Lower(std::string text) {
    // The cast to unsigned char keeps tolower defined for the UTF-8 bytes above 0x7F; under the
    // default "C" locale, only A to Z change, so multibyte names such as 丘 pass through untouched.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

TEST(WindowsPaths, DriveLettersAndBothSeparatorsNameTheSameFile) {
    TempFolder folder;
    std::filesystem::create_directory(PathFromUtf8(folder.Path("Novel")));
    WriteFile(folder.Path("Novel\\丘.txt"), "text");
    const std::string path = folder.Path("Novel\\丘.txt");
    // The path starts with a drive letter, and it still finds the file with forward slashes or in
    // lower case.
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
    // Lower case plus forward slashes still name the same folder, while a sibling folder does not.
    EXPECT_TRUE(SameFolder(folder.Path("Novel"), other_spelling));
    EXPECT_FALSE(SameFolder(folder.Path("Novel"), folder.Path("Other")));
}

TEST(WindowsPaths, TheProgramFolderHoldsTheRunningExecutable) {
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    // The folder has no trailing backslash; callers append "\" and a name themselves.
    EXPECT_NE(folder.back(), '\\');
    EXPECT_TRUE(FileExists(folder + "\\platform_windows_tests.exe")) << folder;
}

TEST(WindowsShell, OpenRefusesAFileThatDoesNotExist) {
    TempFolder folder;
    EXPECT_FALSE(OpenWithShell(folder.Path("missing.prc")));
}

// A file type of the test's own, registered for the current user, whose Open
// command is a program that records the file it was given.
class OpenTestFileType {
  public:
    // The user's classes are always written; the constructor also writes to HKEY_CLASSES_ROOT only
    // when the extension is not already visible there, and the destructor removes only what was
    // written.
    explicit OpenTestFileType(const std::string& command) {
        Register(HKEY_CURRENT_USER, kUserClasses, Wide(command));
        // Windows shows the user's classes in HKEY_CLASSES_ROOT; Wine does not,
        // so there the type goes into HKEY_CLASSES_ROOT itself.
        HKEY seen = nullptr;
        if (RegOpenKeyExW(HKEY_CLASSES_ROOT, kExtension, 0, KEY_READ, &seen) == ERROR_SUCCESS) {
            RegCloseKey(seen);
        } else {
            // An empty prefix writes the keys directly under HKEY_CLASSES_ROOT.
            Register(HKEY_CLASSES_ROOT, L"", Wide(command));
            in_classes_root_ = true;
        }
    }
    ~OpenTestFileType() {
        Unregister(HKEY_CURRENT_USER, kUserClasses);
        if (in_classes_root_) Unregister(HKEY_CLASSES_ROOT, L"");
    }
    OpenTestFileType(const OpenTestFileType&) = delete;
    OpenTestFileType& operator=(const OpenTestFileType&) = delete;

  private:
    static constexpr const wchar_t* kUserClasses = L"Software\\Classes\\";
    static constexpr const wchar_t* kExtension = L".koraopentest";
    static constexpr const wchar_t* kType = L"Kora.OpenTest";

    // UTF-16 never needs more units than UTF-8 has bytes, so the buffer is large enough; it is
    // then cut to the length that was converted, which is 0 on failure or for empty input.
    static std::wstring Wide(const std::string& utf8) {
        std::wstring wide(utf8.size(), L'\0');
        const int length =
            MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                                static_cast<int>(wide.size()));
        wide.resize(static_cast<size_t>(length));
        return wide;
    }
    static void SetDefault(HKEY root, const std::wstring& key_path, const std::wstring& value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(root, key_path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        // A null value name sets the key's default value; the size is in bytes and counts the
        // terminating null.
        RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    // The extension key names the type, and the type's shell\open\command default holds the
    // command line.
    static void Register(HKEY root, const std::wstring& prefix, const std::wstring& command) {
        SetDefault(root, prefix + kExtension, kType);
        SetDefault(root, prefix + kType + L"\\shell\\open\\command", command);
    }
    static void Unregister(HKEY root, const std::wstring& prefix) {
        RegDeleteTreeW(root, (prefix + kExtension).c_str());
        RegDeleteTreeW(root, (prefix + kType).c_str());
    }

    bool in_classes_root_ = false;
};

TEST(WindowsShell, OpenStartsTheCommandRegisteredForTheFileType) {
    TempFolder folder;
    const std::string document = folder.Path("story.koraopentest");
    const std::string record = folder.Path("opened.txt");
    WriteFile(document, "a document");
    // Taking the u8string keeps a non-ASCII path in UTF-8; its bytes are copied as they are into
    // the command.
    const std::u8string recorder =
        std::filesystem::absolute(PathFromUtf8(KORA_ARGUMENT_ECHO)).u8string();
    const OpenTestFileType file_type("\"" + std::string(recorder.begin(), recorder.end()) +
                                     "\" \"" + record + "\" \"%1\"");

    ASSERT_TRUE(OpenWithShell(document));

    // The shell starts the command and returns; it records the file it was
    // given before it ends.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string recorded;
    while (std::chrono::steady_clock::now() < give_up) {
        if (FileExists(record)) recorded = ReadFile(record);
        // argument_echo ends each argument with a NUL byte, so a trailing NUL shows that the path
        // was fully written, even if the file was read while still being written; the deadline is
        // 30 s.
        if (!recorded.empty() && recorded.back() == '\0') break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(recorded.empty()) << "the registered Open command did not run";
    // Windows names ignore case, so the recorded path and the document path only need to match
    // without regard to ASCII case.
    EXPECT_EQ(Lower(recorded), Lower(document + '\0'));
}

}  // namespace
}  // namespace kora::testing
