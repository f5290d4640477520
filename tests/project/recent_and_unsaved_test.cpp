// The recent-projects list and the unsaved-edits test the window asks with
// before another project replaces the fields.
#include <gtest/gtest.h>

#include "project/project.h"
#include "project/recent_projects.h"
#include "tests/support/scripted_user_interface.h"
#include "tests/support/temp_folder.h"

namespace kora::testing {
namespace {

// Tracing the adds: /a, /b and /c give c, b, a. Adding /b again moves it to the front instead of
// repeating it. The empty path is skipped. /d and /e push the list to five, and /f drops the
// oldest, /a.
TEST(RecentProjects, NewestFirstWithoutRepeatsAndAtMostFive) {
    InMemorySettingsStore store;
    RecentProjects recent(store);
    EXPECT_TRUE(recent.List().empty());
    for (const char* path : {"/a", "/b", "/c", "/b", "", "/d", "/e", "/f"}) recent.Add(path);
    EXPECT_EQ(recent.List(), (std::vector<std::string>{"/f", "/e", "/d", "/b", "/c"}));
    // Kept in the store under its own section, read back by a new list.
    EXPECT_EQ(store.Read(kSettingsApplication, kRecentProjectsSection, "1", ""), "/f");
    EXPECT_EQ(RecentProjects(store).List(), recent.List());
    // Adding recent entries leaves the current-project key untouched.
    EXPECT_EQ(store.Read(kSettingsApplication, kSettingsSection, kCurrentProjectKey, "<none>"),
              "<none>");
}

class UnsavedEditsTest : public ::testing::Test {
  protected:
    // The fixture ends by saving, so every test begins with fields that match their project file.
    void SetUp() override {
        WriteFile(source_, "scenario");
        fields_.SetText(TextField::SourceFile, source_);
        fields_.SetText(TextField::ScenarioName, "丘の上の家");
        fields_.SetCheck(CheckField::Vertical, kIndeterminate);
        commands_.SaveProject(source_);
    }

    TempFolder folder_;
    const std::string source_ = folder_.Path("story.txt");
    ProgramState state_;
    InMemoryProjectFields fields_;
    InMemorySettingsStore store_;
    ScriptedUserInterface ui_;
    ProjectCommands commands_{state_, fields_, store_, ui_};
};

// Only stored fields count: the Standalone check and a changed source field are not edits, but
// author text or the colour check is, until saved again.
TEST_F(UnsavedEditsTest, EditsAreWhatTheProjectFileDoesNotHold) {
    EXPECT_FALSE(commands_.HasUnsavedEdits());
    // Neither the standalone option nor the source field is stored.
    fields_.SetCheck(CheckField::Standalone, kChecked);
    EXPECT_FALSE(commands_.HasUnsavedEdits());

    fields_.SetText(TextField::Author, "ソラ");
    EXPECT_TRUE(commands_.HasUnsavedEdits());
    commands_.SaveProject(source_);
    EXPECT_FALSE(commands_.HasUnsavedEdits());

    fields_.SetCheck(CheckField::Color16, kChecked);
    EXPECT_TRUE(commands_.HasUnsavedEdits());
}

// Once NewProject runs there is no project file, so any filled field counts as an edit except the
// source field.
TEST_F(UnsavedEditsTest, FieldsWithoutAProjectFileAreEditsUnlessEmpty) {
    commands_.NewProject();
    EXPECT_FALSE(commands_.HasUnsavedEdits());
    fields_.SetText(TextField::SourceFile, folder_.Path("other.txt"));
    EXPECT_FALSE(commands_.HasUnsavedEdits());
    fields_.SetText(TextField::PalmName, "名前");
    EXPECT_TRUE(commands_.HasUnsavedEdits());
}

}  // namespace
}  // namespace kora::testing
