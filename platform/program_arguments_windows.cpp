/*
 * Reads the arguments from the Unicode command line instead of argv and converts each to UTF-8,
 * and moves Shift-JIS arguments through UTF-8 in both directions using the shift_jis conversions.
 */
#include <windows.h>

#include <shellapi.h>

#include "platform/program_arguments.h"
#include "platform/shift_jis.h"

namespace kora {
namespace {

std::string Utf8(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // The size counts the terminating null, so 1 or less means empty text or a failed conversion,
    // and both give an empty string.
    if (size <= 1) return std::string();
    std::string text(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    text.resize(static_cast<size_t>(size) - 1);
    return text;
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // When the command line cannot be split, the narrow argv is used instead.
    if (wide == nullptr) return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8(wide[i]));
    LocalFree(wide);
    return arguments;
}

// A name that is not Shift-JIS (the compile passes such a name as typed)
// travels unchanged.
std::string ShiftJisToArgument(const std::string& shift_jis) {
    return ShiftJisToUtf8(shift_jis).value_or(shift_jis);
}

std::optional<std::string> ShiftJisFromArgument(const std::string& argument) {
    return Utf8ToShiftJis(argument);
}

}  // namespace kora
