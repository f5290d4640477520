#include "compile/scenario_warnings.h"

#include "check/finding_line.h"
#include "check/scenario_traps.h"
#include "platform/file_helpers.h"
#include "platform/native_path.h"
#include "translator/scenario.h"

namespace kora {

std::vector<std::string> ScenarioWarningLines(const std::string& source_path,
                                              const CompileSettings& settings) {
    std::vector<std::string> lines;
    std::string source;
    if (!ReadWholeFile(source_path, source)) return lines;
    ReadOptions options;
    options.ImageFolder = NativePath(source_path).parent_path();
    options.IsVertical = settings.IsVertical;
    const Scenario scenario = ReadScenario(source, options);
    for (const Diagnostic& d : ScenarioTraps(scenario, source))
        if (d.Level == Severity::kWarning) lines.push_back(FindingLine({source_path, d}));
    return lines;
}

}  // namespace kora
