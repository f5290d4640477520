#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/finding_line.h"
#include "check/picture_check.h"
#include "project/project_fields.h"
#include "translator/compile_settings.h"
#include "translator/scenario.h"

namespace kora {

struct CheckReport {
    std::vector<FileFinding> Findings;  // sorted by file order, then line and column
    int Errors() const;
    int Warnings() const;
};

// A source as an editor holds it, saved or not: its Shift-JIS bytes are read
// in place of the file. Model, when set, receives the scenario read from them.
// Pictures, when set, remembers what the picture files' checks found across
// checks.
struct HeldSource {
    std::string_view Bytes;
    Scenario* Model = nullptr;
    PictureJudgements* Pictures = nullptr;
};

// Checks a scenario source without writing anything: every finding of the
// reader, every picture, layer, icon and title picture opened and encoded as
// the resource compiler will, and the settings' characters. With fields (a
// project), also every failed compile check of the project's fields, shown
// against project_path at the field's line.
CheckReport CheckScenario(const std::string& source_path, const CompileSettings& settings,
                          const ProjectFields* fields = nullptr,
                          const std::string& project_path = {}, const HeldSource* held = nullptr);

// Checks the project as the window's fields hold it now, saved or not: the
// source they name and the project file beside it, each shown by its name
// in the source folder ("story.txt:17:7"). Without a source only the
// fields are checked.
CheckReport CheckProjectFields(const ProjectFields& fields);

// Loads a project file and checks it and its scenario. A project that does
// not load is one error.
// With held, the project's source is source_path and its text the held one.
CheckReport CheckProject(const std::string& project_path, const std::string& source_path = {},
                         const HeldSource* held = nullptr);

// Checks a project file as an editor holds it, saved or not: its bytes in
// place of the file's; its source is read from disk.
CheckReport CheckHeldProject(const std::string& project_path, std::string_view bytes);

// How korac check and the editors check a source named alone: with the
// project beside it (SOURCE.krv) when that file exists, else with the
// settings a new project starts with.
CheckReport CheckSource(const std::string& source_path, const HeldSource* held = nullptr);

}  // namespace kora
