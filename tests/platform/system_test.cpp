// What the platform layer promises on every system: Shift-JIS through the
// system's own conversion, and arguments that reach a started program intact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/program_arguments.h"
#include "platform/shift_jis.h"
#include "tests/support/temp_folder.h"

namespace kora::testing {
namespace {

TEST(ShiftJis, CharactersWhereTheCodePagesDifferRoundTrip) {
    // ～ (FULLWIDTH TILDE), ① and 髙 exist only in the Windows code page 932,
    // not in plain Shift-JIS.
    const std::string bytes = "\x81\x60\x87\x40\xFB\xFC";
    EXPECT_EQ(Utf8ToShiftJis("～①髙"), bytes);
    EXPECT_EQ(ShiftJisToUtf8(bytes), "～①髙");
}

TEST(ShiftJis, ACharacterItCannotHoldIsRefusedNotReplaced) {
    // ä would be written as a by a best-fit conversion, 😀 as ?.
    for (const char* text : {"ä", "a😀b", "丘ä"}) {
        EXPECT_EQ(Utf8ToShiftJis(text), std::nullopt) << text;
    }
    // A lead byte without its second byte.
    EXPECT_EQ(ShiftJisToUtf8("\x82"), std::nullopt);
}

TEST(StartedProgram, ArgumentsArriveIntactWithBlanksQuotesAndBackslashes) {
    TempFolder folder;
    const std::string log = folder.Path("arguments");
    // The name on the handheld in Shift-JIS: ソ ends in the byte 0x5C.
    const std::string name = *Utf8ToShiftJis("丘の \"上\" ソ\\ 家\\");
    const std::vector<std::string> rest = {"", "a b", "\\\\server\\share\\", "\"", "x\\\"y"};
    std::vector<std::string> arguments = {"argument_echo", log, ShiftJisToArgument(name)};
    arguments.insert(arguments.end(), rest.begin(), rest.end());
    const RunStatus status = RunAndWait(KORA_ARGUMENT_ECHO, arguments, "", [] { return true; });
    ASSERT_EQ(status.result, RunResult::kFinished) << status.reason;
    EXPECT_EQ(status.exit_code, 0) << status.output;
    std::string expected = name + '\0';
    for (const std::string& argument : rest) expected += argument + '\0';
    EXPECT_EQ(ReadFile(log), expected);
}

}  // namespace
}  // namespace kora::testing
