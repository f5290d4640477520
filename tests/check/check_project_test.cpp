// A checked project checks the source korac build would compile: the one its
// source field names, or the one beside the project file when that is gone.

#include <gtest/gtest.h>

#include <string>

#include "project_fields.h"
#include "project_file.h"
#include "scenario_check.h"
#include "shift_jis.h"
#include "temp_folder.h"

namespace kora {
namespace {

using testing::TempFolder;
using testing::WriteFile;

// The files of a report that carry a missing-label error.
std::vector<std::string> FilesWithMissingLabel(const CheckReport& report) {
    std::vector<std::string> files;
    for (const FileFinding& finding : report.Findings)
        if (finding.Finding.Code == "E-label-missing") files.push_back(finding.File);
    return files;
}

TEST(CheckProjectTest, ChecksTheSourceTheProjectCompiles) {
    const std::string clean = "：はじめ\r\nこんにちは\r\n#END\r\n";
    const std::string broken = "：はじめ\r\n#JUMP どこにもない\r\n";
    struct Case {
        bool recorded_exists;
        const char* expected;  // which file holds the broken scenario and is checked
    };
    for (const Case c : {Case{false, "story.txt"}, Case{true, "elsewhere.txt"}}) {
        TempFolder folder;
        const std::string beside = folder.Path("story.txt");
        const std::string recorded = folder.Path("elsewhere.txt");
        WriteFile(beside, *Utf8ToShiftJis(c.recorded_exists ? clean : broken));
        if (c.recorded_exists) WriteFile(recorded, *Utf8ToShiftJis(broken));
        InMemoryProjectFields fields;
        fields.SetText(TextField::SourceFile, recorded);
        WriteFile(beside + ".krv", *EncodeProjectFile(fields));

        const std::vector<std::string> files = FilesWithMissingLabel(CheckProject(beside + ".krv"));

        ASSERT_EQ(files.size(), 1u) << c.expected;
        EXPECT_EQ(files[0], folder.Path(c.expected));
    }
}

}  // namespace
}  // namespace kora
