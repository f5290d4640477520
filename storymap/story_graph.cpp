/*
 * Small lookups over a StoryGraph: the name a scene is shown under, the scene a label resolves to,
 * and the neighbours of a scene. Both neighbour queries return their scenes sorted and without
 * repeats through Distinct.
 */
#include "storymap/story_graph.h"

#include <algorithm>

#include "platform/shift_jis.h"
#include "translator/text_case.h"

namespace kora::storymap {
namespace {

std::vector<int> Distinct(std::vector<int> scenes) {
    std::sort(scenes.begin(), scenes.end());
    scenes.erase(std::unique(scenes.begin(), scenes.end()), scenes.end());
    return scenes;
}

}  // namespace

std::string SceneName(const StoryScene& scene) {
    return scene.Kind == SceneKind::kAutomaticSplit ? "(自動分割)" : scene.Label;
}

int FindScene(const StoryGraph& graph, std::string_view label) {
    const auto wanted = Utf8ToUnicode(label);
    if (!wanted) return kNoScene;
    // Scanning from the end lets the last scene bearing the label win. Automatic splits and labels
    // that fail to convert never match.
    for (int i = static_cast<int>(graph.Scenes.size()) - 1; i >= 0; --i) {
        const StoryScene& scene = graph.Scenes[i];
        if (scene.Kind != SceneKind::kLabelled) continue;
        const auto name = Utf8ToUnicode(scene.Label);
        if (name && EqualIgnoringCase(*name, *wanted)) return i;
    }
    return kNoScene;
}

std::vector<int> ScenesLeadingTo(const StoryGraph& graph, int scene) {
    std::vector<int> scenes;
    for (const StoryEdge& edge : graph.Edges) {
        if (edge.To == scene) scenes.push_back(edge.From);
    }
    return Distinct(std::move(scenes));
}

std::vector<int> ScenesLeadingFrom(const StoryGraph& graph, int scene) {
    std::vector<int> scenes;
    for (const StoryEdge& edge : graph.Edges) {
        // Edges to missing labels are skipped here, while ScenesLeadingTo called with kNoScene
        // would list their sources.
        if (edge.From == scene && edge.To != kNoScene) scenes.push_back(edge.To);
    }
    return Distinct(std::move(scenes));
}

}  // namespace kora::storymap
