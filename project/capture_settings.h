#pragma once

#include "project/project_fields.h"
#include "translator/compile_settings.h"

namespace kora {

// Fills the compile settings from the project fields as a compile captures
// them: the three texts escaped, the file names taken only when their flag is
// set (otherwise the earlier value stays), the colour mode from the 16-bit colour switch.
// IsBusy is left alone.
void CaptureCompileSettings(const ProjectFields& fields, CompileSettings& settings);

}  // namespace kora
