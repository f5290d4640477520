#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shift_jis.h"
#include "translator.h"

namespace kora::testing {

class RecordingHost : public TranslatorHost {
  public:
    void ClearLog() override { lines.clear(); }
    void AppendLogLine(const std::string& line) override { lines.push_back(line); }
    void HideWindow() override { hidden = true; }
    std::vector<std::string> lines;
    bool hidden = false;
};

inline std::string ToShiftJis(const std::string& utf8) {
    auto bytes = Utf8ToShiftJis(utf8);
    EXPECT_TRUE(bytes.has_value()) << utf8;
    return bytes.value_or("");
}

// A scratch folder with a scenario in it, translated on demand.
class TranslationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("kora-translator-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        source_ = (folder_ / "story.txt").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    void WriteSource(const std::vector<std::string>& utf8_lines) {
        std::string bytes;
        for (const auto& line : utf8_lines) bytes += ToShiftJis(line) + "\r\n";
        WriteBytes(source_, bytes);
    }
    void TouchImage(const std::string& utf8_name) { WriteBytes(folder_ / utf8_name, "BM"); }

    // Runs the translation; returns the script decoded to UTF-8, or "" when none.
    std::string Translate() {
        settings_.IsBusy = true;
        translator_.TranslateScenario(source_, settings_);
        if (!std::filesystem::is_regular_file(source_ + ".RCP")) return "";
        std::ifstream in(source_ + ".RCP", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        script_bytes_ = bytes;
        auto utf8 = ShiftJisToUtf8(bytes);
        EXPECT_TRUE(utf8.has_value());
        return utf8.value_or("");
    }

    // The string-table lines of the script after the header table.
    std::vector<std::string> SceneLines(const std::string& script) {
        std::vector<std::string> lines;
        size_t start = script.find("STRINGTABLE ID 4001 ");
        while (start != std::string::npos && start < script.size()) {
            size_t end = script.find("\r\n", start);
            lines.push_back(script.substr(start, end - start));
            start = end == std::string::npos ? end : end + 2;
        }
        return lines;
    }

    std::filesystem::path folder_;
    std::string source_;
    std::string script_bytes_;
    CompileSettings settings_;
    RecordingHost host_;
    Translator translator_{host_};
};

}  // namespace kora::testing
