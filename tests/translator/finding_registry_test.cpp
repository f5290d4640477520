/*
 * Checks the translator's finding registry: the codes it lists and their order, that each
 * descriptor's severity matches its E- or W- prefix, lookup by exact code name, and messages and
 * hints filled from arguments. AllFindings may hold several wordings of one code. These must agree
 * on level and error code, and Describe must map each id back to the very descriptor the list
 * holds. MakeFinding copies code, level and error code from that descriptor and adds the place it
 * is given.
 */
#include "translator/finding_registry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kora::testing {
namespace {

// The codes people see, filter on and search for: renaming one breaks them.
TEST(FindingRegistryTest, ListsEveryCodeOnceInTableOrder) {
    // The whole list is compared at once, so adding, removing or reordering a table entry means
    // updating it here too.
    const std::vector<std::string_view> expected = {
        "E-nul-byte",
        "E-not-shift-jis",
        "W-stray-byte-order-mark",
        "E-line-too-long",
        "E-too-many-scenes",
        "E-out-of-memory",
        "W-label-blank",
        "W-label-twice",
        "E-definition-limit",
        "E-definition-twice",
        "W-definition-twice",
        "W-full-width-sign",
        "W-name-unknown",
        "W-not-jis",
        "E-command-unknown",
        "W-not-a-number",
        "E-picture-case-twice",
        "E-picture-missing",
        "W-picture-case",
        "E-picture-limit",
        "E-argument-count",
        "E-label-missing",
        "W-scene-unreachable",
        "E-no-scene",
        "W-indented-command",
        "W-unreachable-text",
        "W-endless-loop",
        "W-definition-blank",
        "E-picture-unreadable",
        "E-picture-not-bmp",
        "E-picture-refused",
        "E-picture-too-big",
        "W-picture-large",
        "W-layer-off-screen",
        "W-icon-size",
        "W-resource-compiler",
        "E-project-field",
        "E-project-unreadable",
        "E-setting-not-shift-jis",
        "E-source-unreadable",
        "W-project-state-not-number",
    };
    EXPECT_EQ(AllFindingCodes(), expected);
}

// A code's letter tells its severity, and every wording of one code agrees
// on the severity and on the error a translation stops with.
TEST(FindingRegistryTest, WordingsOfOneCodeAgreeWithItsLetter) {
    // Remembers the first descriptor seen for each code, so that later wordings of the same code
    // can be compared against it.
    std::map<std::string_view, const FindingDescriptor*> first;
    for (const FindingDescriptor& finding : AllFindings()) {
        SCOPED_TRACE(std::string(finding.Code));
        // Compares addresses: Describe must return the table's own entry, not a copy.
        EXPECT_EQ(&Describe(finding.Id), &finding);
        const bool is_error = finding.Code.substr(0, 2) == "E-";
        EXPECT_TRUE(is_error || finding.Code.substr(0, 2) == "W-");
        EXPECT_EQ(finding.Level, is_error ? Severity::kError : Severity::kWarning);
        if (!is_error) {
            // A warning never stops a translation, so it carries no error code.
            EXPECT_EQ(finding.ErrorCode, 0);
        }
        EXPECT_FALSE(finding.Message.empty());
        // emplace leaves an existing entry untouched and returns it with inserted set to false.
        const auto [earlier, inserted] = first.emplace(finding.Code, &finding);
        if (!inserted) {
            EXPECT_EQ(finding.Level, earlier->second->Level);
            EXPECT_EQ(finding.ErrorCode, earlier->second->ErrorCode);
        }
    }
}

TEST(FindingRegistryTest, FindsACodeByItsName) {
    const FindingDescriptor* found = FindFindingCode("W-not-jis");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Id, FindingId::kNotJis);
    EXPECT_EQ(FindFindingCode("E-label-missing")->ErrorCode, 2);
    EXPECT_EQ(FindFindingCode("E-no-such-code"), nullptr);
    // Lookup is exact, so a lowercase prefix finds nothing.
    EXPECT_EQ(FindFindingCode("e-label-missing"), nullptr);
}

TEST(FindingRegistryTest, FillsMessageAndHintFromTheArguments) {
    struct Case {
        FindingId Id;
        std::vector<std::string_view> Arguments;
        std::string Message;
        std::string Hint;
    };
    const Case cases[] = {
        {FindingId::kCommandUnknown,
         {"#JUMPP", "JUMP"},
         "コマンド「#JUMPP」はありません",
         "もしかして #JUMP?"},
        // Nothing near: no hint rather than a hint with a hole in it.
        {FindingId::kCommandUnknown, {"#XYZ", ""}, "コマンド「#XYZ」はありません", ""},
        {FindingId::kLabelTwice,
         {"a", "3"},
         "ラベル「a」は 3 行目でも定義されています",
         "ジャンプ先は後のラベルになります"},
        {FindingId::kNotAColour,
         {"赤", "#PAINT", "1"},
         "「赤」は16進数の色でも、値が16進数の定義でもありません (#PAINT の 1 番目の引数)",
         ""},
        {FindingId::kLineTooLong, {}, "定義を置き換えた行が長すぎます", ""},
        // An argument holding a placeholder's text is not read again.
        {FindingId::kDefinitionTwice, {"{1}"}, "定義「{1}」はすでにあります", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        // An argument left out reads as an empty one.
        const std::vector<std::string_view>& a = c.Arguments;
        // Pads the arguments to three, giving empty views for the missing ones.
        const auto at = [&](size_t n) { return n < a.size() ? a[n] : std::string_view(); };
        const Diagnostic d = MakeFinding(c.Id, {4, 2, 5}, {at(0), at(1), at(2)});
        EXPECT_EQ(d.Message, c.Message);
        EXPECT_EQ(d.Hint, c.Hint);
        EXPECT_EQ(d.Code, Describe(c.Id).Code);
        EXPECT_EQ(d.Level, Describe(c.Id).Level);
        EXPECT_EQ(d.ErrorCode, Describe(c.Id).ErrorCode);
        EXPECT_EQ(d.Place.Line, 4);
        EXPECT_EQ(d.Place.Column, 2);
        EXPECT_EQ(d.Place.EndColumn, 5);
    }
}

}  // namespace
}  // namespace kora::testing
