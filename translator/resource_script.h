#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>

#include "translator/compile_settings.h"
#include "translator/scenario.h"

namespace kora {

// Builders of the script's image lines; texts are UTF-8.
std::string LargeIconLine(const std::string& file);
std::string SmallIconLine(const std::string& file);
std::string BitmapLine(int number, const std::string& file, int bitmap_mode);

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

// Writes the resource script of a scenario read without errors. The settings'
// texts must encode in Shift-JIS. Returns 0, or the first scene whose
// references name a missing label: the script then ends after that scene.
int32_t WriteResourceScript(const Scenario& scenario, const CompileSettings& settings,
                            std::ostream& script, const std::function<void()>& yield);

// The same script made in the scenario's own item buffer, without a copy of
// the items: the scenes' items are gone afterwards. failed_scene is set as
// WriteResourceScript returns it.
std::string TakeResourceScript(Scenario& scenario, const CompileSettings& settings,
                               const std::function<void()>& yield, int32_t& failed_scene);

}  // namespace kora
