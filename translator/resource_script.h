#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>

#include "compile_settings.h"
#include "scenario.h"

namespace kora {

// Builders of the script's image lines; texts are UTF-8.
std::string LargeIconLine(const std::string& file);
std::string SmallIconLine(const std::string& file);
std::string BitmapLine(int number, const std::string& file, int bitmap_mode);

// Folded label -> the last scene bearing it.
using SceneIndex = std::unordered_map<std::u32string, int16_t>;
SceneIndex MakeSceneIndex(const Scenario& scenario);

// Replaces each marked label reference of a scene body by its scene number;
// a label no scene bears becomes 0 and sets missing.
std::string ResolveLabelReferences(std::string_view body, const SceneIndex& index, bool& missing);

// Writes the resource script of a scenario read without errors. The settings'
// texts must encode in Shift-JIS. Returns 0, or the first scene whose
// references name a missing label: the script then ends after that scene.
int32_t WriteResourceScript(const Scenario& scenario, const CompileSettings& settings,
                            std::ostream& script, const std::function<void()>& yield);

}  // namespace kora
