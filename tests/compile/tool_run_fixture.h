#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compile/compile_command.h"
#include "platform/file_helpers.h"
#include "platform/shift_jis.h"
#include "platform/tool_files.h"
#include "platform/work_area.h"
#include "project/project.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_platform.h"

namespace kora::testing {

// One recorded start of a fake tool: its argument vector.
using ToolStart = std::vector<std::string>;

// A temporary program folder holding the fake tools and both resource sets,
// and a temporary source folder holding a short scenario and its images.
class ToolRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        // Only a folder others cannot write to holds a work area.
        fs::permissions(root_.Path(""), fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        fs::create_directories(program_ + "tategaki");
        fs::create_directories(program_ + "yokogaki");
        fs::create_directories(novel_);
        for (const char* tool : {kPilrcFileName, kBuildPrcFileName}) {
            fs::copy_file(KORA_FAKE_TOOL, program_ + tool);
        }
        WriteFile(program_ + "tategaki/t1.grc", "vertical set");
        WriteFile(program_ + "yokogaki/y1.grc", "horizontal set 1");
        WriteFile(program_ + "yokogaki/y2.grc", "horizontal set 2");
        WriteScenario(novel_);
        SetEnvironment("KORA_FAKE_TOOL_LOG", log_);
        UnsetEnvironment("KORA_FAKE_TOOL_MODE");
        // The work area of these compiles lies in the test's own folder,
        // whichever candidate is taken.
        fs::create_directories(temporary_);
        temporary_folder_.emplace(kTemporaryFolderVariable, temporary_);
        for (const char* variable : kWorkAreaVariables) {
            const std::string folder = root_.Path(variable);
            fs::create_directories(folder);
            area_guards_.emplace_back(std::make_unique<EnvironmentGuard>(variable, folder));
        }
        // The user's data folder is the test's own, empty until a test
        // puts a resource set there.
        user_data_guard_.emplace(kUserDataVariable, root_.Path("data"));

        fields_.SetText(TextField::SourceFile, novel_ + "story.txt");
        fields_.SetText(TextField::OutputFile, "story.prc");
        fields_.SetText(TextField::CreatorId, "ABCD");
        fields_.SetText(TextField::ScenarioName, "丘の上の家");
        fields_.SetText(TextField::Author, "ソラ工房");
        fields_.SetText(TextField::CreationDate, "2026/12/12");
        fields_.SetText(TextField::PalmName, "丘の上の家");
        fields_.SetText(TextField::LargeIcon, "icon.bmp");
        fields_.SetText(TextField::TitlePicture, "title.bmp");
        fields_.SetText(TextField::SmallIcon, "icon_small.bmp");
        fields_.SetCheck(CheckField::Standalone, kChecked);
    }

    void TearDown() override {
        UnsetEnvironment("KORA_FAKE_TOOL_LOG");
        UnsetEnvironment("KORA_FAKE_TOOL_MODE");
        temporary_folder_.reset();
        area_guards_.clear();
        user_data_guard_.reset();
    }

    // The private work area of the compiles, as they open it, and its path.
    CompileArea OpenedArea() const {
        CompileArea area;
        EXPECT_TRUE(area.Open());
        return area;
    }
    std::string WorkArea() const { return OpenedArea().Path(); }

    // What is left in the work area besides the source folders' lock files.
    std::vector<std::string> WorkFoldersLeft() const {
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(WorkArea())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("folder-", 0) != 0) left.push_back(name);
        }
        return left;
    }

    static void WriteScenario(const std::string& folder) {
        WriteFile(folder + "story.txt", *Utf8ToShiftJis(":始まり\r\nこんにちは。\r\n"));
        for (const char* image : {"icon.bmp", "title.bmp", "icon_small.bmp"}) {
            std::filesystem::copy_file(std::string(KORA_EXAMPLE_DIR) + "/" + image, folder + image);
        }
    }

    // The program folder without its trailing separator, as the program
    // itself reports it.
    std::string ProgramFolder() const { return program_.substr(0, program_.size() - 1); }

    CompileOutcome Compile() {
        CompileCommand compiler(state_, fields_, ui_, ProgramFolder());
        if (files_ != nullptr) compiler.SetFileSystem(*files_);
        compiler.SetShellOpener([this](const std::string& path) {
            opened_.push_back(path);
            return shell_accepts_;
        });
        const CompileOutcome outcome = compiler.CompileProject();
        command_lines_ = compiler.ToolCommandLines();
        last_error_risen_ = compiler.LastResult().translation_error;
        return outcome;
    }

    int32_t LastErrorRisen() const { return last_error_risen_; }

    std::vector<ToolStart> ToolStarts() const {
        std::vector<ToolStart> starts;
        const std::string bytes = ReadFile(log_);
        size_t at = 0;
        auto next = [&] {
            const size_t end = bytes.find('\0', at);
            std::string field = bytes.substr(at, end - at);
            at = end + 1;
            return field;
        };
        while (at < bytes.size()) {
            const int count = std::stoi(next());
            ToolStart start;
            for (int i = 0; i < count; ++i) start.push_back(next());
            starts.push_back(start);
        }
        return starts;
    }

    TempFolder root_;
    CurrentFolderGuard folder_guard_;
    const std::string program_ = root_.Path("program") + kPathSeparator;
    const std::string novel_ = root_.Path("novel") + kPathSeparator;
    const std::string log_ = root_.Path("tools.log");
    const std::string temporary_ = root_.Path("tmp");
    std::optional<EnvironmentGuard> temporary_folder_;
    std::vector<std::unique_ptr<EnvironmentGuard>> area_guards_;
    std::optional<EnvironmentGuard> user_data_guard_;
    // The user's data folder of these compiles, with a trailing separator.
    const std::string user_data_ = root_.Path("data") + kPathSeparator + "kora" + kPathSeparator;
    FileSystem* files_ = nullptr;
    ProgramState state_;
    InMemoryProjectFields fields_;
    InMemorySettingsStore store_;
    ScriptedUserInterface ui_;
    ProjectCommands project_{state_, fields_, store_, ui_};
    std::vector<std::string> opened_;
    bool shell_accepts_ = true;
    std::vector<std::string> command_lines_;
    int32_t last_error_risen_ = -1;
};

}  // namespace kora::testing
