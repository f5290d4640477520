#pragma once

#include <string>
#include <vector>

#include "compile_settings.h"
#include "finding_line.h"
#include "project_fields.h"
#include "scenario.h"

namespace kora {

struct CheckReport {
    std::vector<FileFinding> Findings;  // sorted by file order, then line and column
    int Errors() const;
    int Warnings() const;
};

// Checks a scenario source without writing anything: every finding of the
// reader, every picture, layer, icon and title picture opened and encoded as
// the resource compiler will, and the settings' characters. With fields (a
// project), also every failed compile check of the project's fields, shown
// against project_path at the field's line.
CheckReport CheckScenario(const std::string& source_path, const CompileSettings& settings,
                          const ProjectFields* fields = nullptr,
                          const std::string& project_path = {});

// Checks the project as the window's fields hold it now, saved or not: the
// source they name and the project file beside it, each shown by its name
// in the source folder ("story.txt:17:7"). Without a source only the
// fields are checked.
CheckReport CheckProjectFields(const ProjectFields& fields);

// Loads a project file and checks it and its scenario. A project that does
// not load is one error.
CheckReport CheckProject(const std::string& project_path);

}  // namespace kora
