#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "translator/compile_settings.h"
#include "translator/scenario.h"

namespace kora {

// The pictures and layers of a translated scenario, the icons and the title
// picture, opened and encoded as the resource compiler will, before it runs.
// Returns one log line for each picture it would refuse or whose resource
// would exceed 64 KB, at the scenario line that names it
// ("story.txt:3:10: error: ...") or at the project field; none when every
// picture builds. yield runs after each picture. Every file is read
// through files.
std::vector<std::string> PictureErrorLines(const Scenario& translated,
                                           const CompileSettings& settings,
                                           const std::string& source_path,
                                           const std::string& project_path,
                                           const std::function<void()>& yield, FileSystem& files);

}  // namespace kora
