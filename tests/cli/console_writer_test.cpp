// The Windows console writer: which handles get UTF-16 through the console
// API, and what a Japanese console shows of korac's UTF-8 text.
#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>

#include "cli/console_writer_windows.h"
#include "tests/support/temp_folder.h"

namespace kora::cli {
namespace {

TEST(ConsoleWriterTest, OnlyAConsoleIsWrittenInWideCharacters) {
    kora::testing::TempFolder folder;
    const std::wstring file_path = kora::testing::PathFromUtf8(folder.Path("out.txt")).wstring();
    const HANDLE file = CreateFileW(file_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE pipe_read = nullptr;
    HANDLE pipe_write = nullptr;
    ASSERT_TRUE(CreatePipe(&pipe_read, &pipe_write, nullptr, 0));
    EXPECT_EQ(TargetOf(file), OutputTarget::kFileOrPipe);
    EXPECT_EQ(TargetOf(pipe_write), OutputTarget::kFileOrPipe);
    EXPECT_EQ(TargetOf(INVALID_HANDLE_VALUE), OutputTarget::kFileOrPipe);
    CloseHandle(file);
    CloseHandle(pipe_read);
    CloseHandle(pipe_write);

    const HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no console here";
    EXPECT_EQ(TargetOf(console), OutputTarget::kConsole);
    CloseHandle(console);
}

TEST(ConsoleWriterTest, ACharacterSplitBetweenWritesWaitsForItsRest) {
    const std::string ka = "\xE3\x81\x8B";         // か
    const std::string smile = "\xF0\x9F\x98\x80";  // a character outside the BMP
    struct Case {
        std::string text;
        size_t whole;
    } const cases[] = {
        {"", 0},
        {"abc", 3},
        {ka, 3},
        {"a" + ka.substr(0, 1), 1},
        {"a" + ka.substr(0, 2), 1},
        {smile.substr(0, 3), 0},
        {"ab" + smile, 6},
        {"\x80\x80\x80\x80", 4},  // no character starts here: passed on to be replaced
    };
    for (const Case& c : cases) EXPECT_EQ(WholeCharactersLength(c.text), c.whole) << c.text;
}

// Writes through the console writer into a screen buffer of the test's own
// console with its output code page set, and reads back what the console
// holds, in that code page: the bytes a Japanese (932) or a UTF-8 (65001)
// console shows.
TEST(ConsoleWriterTest, AJapaneseConsoleShowsTheMessageInItsCodePage) {
    const HANDLE screen =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (screen == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no console here";
    const UINT earlier_code_page = GetConsoleOutputCP();
    // korac: エラー: 物語.txt
    const std::string message =
        "korac: \xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC: \xE7\x89\xA9\xE8\xAA\x9E.txt";
    struct Case {
        UINT code_page;
        std::string shown;
    } const cases[] = {
        {932, "korac: \x83\x47\x83\x89\x81\x5B: \x95\xA8\x8C\xEA.txt"},
        {65001, message},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetConsoleOutputCP(c.code_page)) << c.code_page;
        const COORD start = {0, 0};
        DWORD cleared = 0;
        FillConsoleOutputCharacterW(screen, L' ', 80, start, &cleared);
        SetConsoleCursorPosition(screen, start);
        {
            ConsoleTextBuffer buffer(screen);
            std::ostream stream(&buffer);
            // Split inside a character, as two writes of a stream may be.
            stream << message.substr(0, 9) << std::flush << message.substr(9);
        }
        wchar_t cells[40] = {};
        DWORD read = 0;
        ASSERT_TRUE(ReadConsoleOutputCharacterW(screen, cells, 40, start, &read));
        std::wstring held(cells, read);
        held.erase(held.find_last_not_of(L' ') + 1);
        std::string shown(held.size() * 4, '\0');
        shown.resize(WideCharToMultiByte(GetConsoleOutputCP(), 0, held.data(),
                                         static_cast<int>(held.size()), shown.data(),
                                         static_cast<int>(shown.size()), nullptr, nullptr));
        EXPECT_EQ(shown, c.shown) << c.code_page;
    }
    SetConsoleOutputCP(earlier_code_page);
    CloseHandle(screen);
}

}  // namespace
}  // namespace kora::cli
