// Feeds arbitrary bytes as a scenario through the reader that reads every
// line, as korac check does. Every input must end as a model whose findings
// are placed in the source and worded: no crash, no hang.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "translator/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kora::ReadOptions options;
    options.ImageFolder = "/nonexistent";
    options.IsVertical = size > 0 && (data[0] & 1);
    const kora::Scenario scenario =
        kora::ReadScenario(std::string_view(reinterpret_cast<const char*>(data), size), options);
    if (scenario.SceneCount + 1 != static_cast<int32_t>(scenario.Scenes.size())) std::abort();
    for (const kora::Diagnostic& d : scenario.Diagnostics) {
        if (d.Place.Line < 0 || d.Message.empty() || d.Code.empty()) std::abort();
        if (d.Place.EndColumn < d.Place.Column) std::abort();
    }
    for (const kora::Reference& r : scenario.References)
        if (r.TargetScene < 0 || r.TargetScene > scenario.SceneCount) std::abort();
    for (int32_t scene : kora::UnreachableScenes(scenario))
        if (scene < 2 || scene > scenario.SceneCount) std::abort();
    return 0;
}
