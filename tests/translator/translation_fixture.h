/*
 * Shared fixture for translator tests: a scratch folder holding story.txt, a CompileSettings and a
 * Translator that reports to a RecordingHost. A test writes the source in Shift-JIS with CR LF
 * line ends, runs Translate, and reads back the script from the source path plus ".RCP" together
 * with the lines the host collected. SceneLines cuts the decoded script into its scene string
 * tables, so tests can check one scene at a time.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/shift_jis.h"
#include "tests/support/temp_folder.h"
#include "translator/translator.h"

namespace kora::testing {

// lines holds every log line sent since the last ClearLog, in order.
class RecordingHost : public TranslatorHost {
  public:
    void ClearLog() override { lines.clear(); }
    void AppendLogLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

// A line with no Shift-JIS form fails the current test and is written as empty, so the test still
// goes on.
inline std::string ToShiftJis(const std::string& utf8) {
    auto bytes = Utf8ToShiftJis(utf8);
    EXPECT_TRUE(bytes.has_value()) << utf8;
    return bytes.value_or("");
}

// A scratch folder with a scenario in it, translated on demand.
class TranslationTest : public ::testing::Test {
  protected:
    void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
        WriteFile(path.string(), bytes);
    }
    void WriteSource(const std::vector<std::string>& utf8_lines) {
        std::string bytes;
        // Every line, the last included, ends in CR LF.
        for (const auto& line : utf8_lines) bytes += ToShiftJis(line) + "\r\n";
        WriteBytes(source_, bytes);
    }
    void TouchImage(const std::string& utf8_name) {
        // The bytes "BM" are only there so the file exists. The translation tests here look at
        // names, not at image contents.
        WriteBytes(folder_ / PathFromUtf8(utf8_name), "BM");
    }

    // Runs the translation; returns the script decoded to UTF-8, or "" when none.
    std::string Translate() {
        translator_.TranslateScenario(source_, settings_);
        // A missing script means the run stopped before writing. A script left from an earlier run
        // would still be read, which is why tests that loop delete it first.
        if (!std::filesystem::is_regular_file(source_ + ".RCP")) return "";
        auto utf8 = ShiftJisToUtf8(ReadFile(source_ + ".RCP"));
        EXPECT_TRUE(utf8.has_value());
        return utf8.value_or("");
    }

    // The string-table lines of the script after the header table.
    std::vector<std::string> SceneLines(const std::string& script) {
        std::vector<std::string> lines;
        // Collection starts at table 4001, just after the header table, and takes each line up to
        // the next CR LF. A final line without CR LF gives end = npos, so substr takes the rest
        // and start becomes npos, which ends the loop.
        size_t start = script.find("STRINGTABLE ID 4001 ");
        while (start != std::string::npos && start < script.size()) {
            size_t end = script.find("\r\n", start);
            lines.push_back(script.substr(start, end - start));
            start = end == std::string::npos ? end : end + 2;
        }
        return lines;
    }

    TempFolder temp_;
    // The scenario and images go into the parent of the path that TempFolder reports.
    const std::filesystem::path folder_ = std::filesystem::path(temp_.Path()).parent_path();
    std::string source_ = (folder_ / "story.txt").string();
    CompileSettings settings_;
    RecordingHost host_;
    // Members are built in the order they are declared, so host_ exists before translator_ takes a
    // reference to it.
    Translator translator_{host_};
};

}  // namespace kora::testing
