/*
 * Turns a parsed scenario into the story map's graph, keeping each written scene's flags. Edges
 * are first gathered into one list per source scene and then concatenated. So Edges is ordered by
 * source scene, with each scene's references in order and its fall-through last.
 */
#include "storymap/story_builder.h"

#include "translator/translator.h"

namespace kora::storymap {
namespace {

// Both choice commands map to one edge kind. The return after the switch covers a value outside
// the listed enumerators.
EdgeKind EdgeKindOf(ReferenceKind kind) {
    switch (kind) {
        case ReferenceKind::kJump:
            return EdgeKind::kJump;
        case ReferenceKind::kGosub:
            return EdgeKind::kGosub;
        case ReferenceKind::kChoice:
        case ReferenceKind::kChoice2:
            return EdgeKind::kChoice;
        case ReferenceKind::kFlagJump:
            return EdgeKind::kFlagJump;
        case ReferenceKind::kJumpInRect:
            return EdgeKind::kJumpInRect;
    }
    return EdgeKind::kJump;
}

}  // namespace

StoryGraph BuildStoryGraph(const Scenario& scenario) {
    StoryGraph graph;
    // Scenario scene 0 holds what comes before the first label. So a scenario with 4 entries gives
    // count 3 and graph scenes 0 to 2, and one with no entry past it gives an empty graph.
    const int count = static_cast<int>(scenario.Scenes.size()) - 1;
    if (count <= 0) return graph;
    graph.Scenes.resize(count);
    for (int n = 1; n <= count; ++n) {
        const SceneEntry& entry = scenario.Scenes[n];
        StoryScene& scene = graph.Scenes[n - 1];
        // A scene the item limit opened bears the automatic split label.
        const bool automatic = entry.IsAutomatic || entry.Label == kAutoSplitLabel;
        scene.Kind = automatic ? SceneKind::kAutomaticSplit : SceneKind::kLabelled;
        if (!automatic) scene.Label = WrittenText(entry.Label);
        scene.OpeningLine = entry.OpeningLine;
        scene.FirstText = entry.FirstText;
        scene.Ending = entry.End == SceneEnd::kEnd;
        // The scenario marks the scenes whose label a later scene takes over;
        // the map marks that later scene too.
        if (entry.IsLabelDefinedTwice) {
            scene.LabelDefinedTwice = true;
            const int32_t later = FindScene(scenario, entry.Label);
            // A lookup that yields 0 or below marks only this scene.
            if (later > 0) graph.Scenes[later - 1].LabelDefinedTwice = true;
        }
    }
    // Safe to index because count is at least 1 here; indices outside 1..count from
    // UnreachableScenes are ignored below.
    graph.Scenes[0].Start = true;
    for (int32_t n : UnreachableScenes(scenario)) {
        if (n >= 1 && n <= count) graph.Scenes[n - 1].Unreachable = true;
    }

    std::vector<std::vector<StoryEdge>> out(count);
    for (const Reference& reference : scenario.References) {
        if (reference.FromScene < 1 || reference.FromScene > count) continue;
        StoryEdge edge;
        edge.From = reference.FromScene - 1;
        // A target of 0 or less has no graph scene and becomes kNoScene.
        edge.To = reference.TargetScene >= 1 ? reference.TargetScene - 1 : kNoScene;
        edge.Kind = EdgeKindOf(reference.Kind);
        edge.Text = reference.Text;
        edge.TargetLabel = reference.Label;
        edge.Line = reference.Place.Line;
        out[edge.From].push_back(std::move(edge));
    }
    // The last scene has no next one, so it never gets a fall-through edge. For example, if
    // scenario scene 2 falls through, the edge from 1 to 2 carries scenario scene 3's opening
    // line.
    for (int n = 1; n < count; ++n) {
        if (scenario.Scenes[n].End != SceneEnd::kFallsThrough) continue;
        StoryEdge edge;
        edge.From = n - 1;
        edge.To = n;
        edge.Kind = EdgeKind::kFallThrough;
        edge.Line = scenario.Scenes[n + 1].OpeningLine;
        out[n - 1].push_back(std::move(edge));
    }
    for (std::vector<StoryEdge>& edges : out) {
        for (StoryEdge& edge : edges) graph.Edges.push_back(std::move(edge));
    }
    return graph;
}

}  // namespace kora::storymap
