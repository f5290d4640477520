#pragma once

#include <optional>
#include <string>

namespace kora::cli {

// What korac does when it is started with one argument that is no command:
// a file or folder dropped onto the program, or a project opened through the
// file association.
struct DropPlan {
    // The project file to build; empty when the drop cannot be built.
    std::string project;
    // Otherwise the Japanese lines saying what to drop instead.
    std::string explanation;
};

// The plan for a dropped path: a project file is built; a scenario source
// builds its SOURCE.krv when there is one; a source without one, a folder or
// any other file is explained. Nothing when the argument is a command, an
// option or names nothing that exists, which stay command-line mistakes.
std::optional<DropPlan> PlanForDrop(const std::string& argument);

// The explanation for korac started with no argument at all in a window of
// its own (the program double-clicked).
std::string ExplanationWithoutArgument();

}  // namespace kora::cli
