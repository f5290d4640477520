#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "translator/compile_settings.h"
#include "translator/scenario.h"

namespace kora {

// Folded label (Shift-JIS, escaped) -> the last scene bearing it.
using SceneIndex = std::unordered_map<std::string, int32_t>;
SceneIndex MakeSceneIndex(const Scenario& scenario);

// The room the reader leaves before each scene's items for the line ending of
// the scene before it and the opening of the scene's string table.
inline constexpr size_t kSceneOpeningRoom = 32;
// The room the reader leaves before all items for the script's head, which
// usually fits in it.
inline constexpr size_t kScriptHeadRoom = 32 * 1024;

// Replaces each marked label reference of a scene body by its scene number;
// a label no scene bears becomes 0 and sets missing.
std::string ResolveLabelReferences(std::string_view body, const SceneIndex& index, bool& missing);

// A resource script and how its writing ended: FailedScene is 0, or the
// first scene whose references name a missing label, after which the script
// ends.
struct WrittenScript {
    std::string Bytes;
    int32_t FailedScene = 0;
};

// Writes the resource script of a scenario read without errors. The
// settings' texts must encode in Shift-JIS.
class ScriptWriter {
  public:
    explicit ScriptWriter(const CompileSettings& settings) : settings_(settings) {}

    // The script made in the scenario's own item buffer, without a copy of
    // the items: the scenes' items are gone afterwards.
    WrittenScript Take(Scenario& scenario) const;
    // The same script, the scenario left as it is.
    WrittenScript Write(const Scenario& scenario) const;

  private:
    const CompileSettings& settings_;
};

}  // namespace kora
