/*
 * Cuts a story graph down to the scenes near one scene. Neighbourhood finds the scenes reachable
 * within a number of steps along edges and passes those flags to KeptScenes. KeptScenes renumbers
 * the kept scenes in their old order, keeps the edges that start in the part, and marks scenes
 * whose edges lead out of it.
 */
#include "storymap/neighbourhood.h"

#include <deque>

namespace kora::storymap {

// scene must be a valid index. A depth of 0 keeps only the scene; a negative depth never equals a
// step count, so it keeps every scene reachable from the scene.
StoryGraph Neighbourhood(const StoryGraph& graph, int scene, int depth) {
    const int count = static_cast<int>(graph.Scenes.size());
    std::vector<std::vector<int>> ahead(count);
    for (const StoryEdge& edge : graph.Edges) {
        if (edge.To != kNoScene) ahead[edge.From].push_back(edge.To);
    }

    // Steps from the scene, breadth first; -1 for scenes not reached.
    std::vector<int> steps(count, -1);
    std::deque<int> queue;
    steps[scene] = 0;
    queue.push_back(scene);
    while (!queue.empty()) {
        const int at = queue.front();
        queue.pop_front();
        // A scene at the depth is kept but not expanded, so depth 2 keeps the scene, its
        // successors and their successors.
        if (steps[at] == depth) continue;
        for (int next : ahead[at]) {
            if (steps[next] != -1) continue;
            steps[next] = steps[at] + 1;
            queue.push_back(next);
        }
    }

    std::vector<bool> kept(count);
    for (int i = 0; i < count; ++i) kept[i] = steps[i] != -1;
    return KeptScenes(graph, kept);
}

StoryGraph KeptScenes(const StoryGraph& graph, const std::vector<bool>& kept,
                      std::vector<int>* scene_of_part) {
    const int count = static_cast<int>(graph.Scenes.size());
    StoryGraph part;
    std::vector<int> new_index(count, kNoScene);
    if (scene_of_part != nullptr) scene_of_part->clear();
    for (int i = 0; i < count; ++i) {
        if (!kept[i]) continue;
        new_index[i] = static_cast<int>(part.Scenes.size());
        part.Scenes.push_back(graph.Scenes[i]);
        if (scene_of_part != nullptr) scene_of_part->push_back(i);
    }
    for (const StoryEdge& edge : graph.Edges) {
        const int from = new_index[edge.From];
        // Edges from dropped scenes vanish, while edges to no scene are kept, so missing labels
        // still show in the part.
        if (from == kNoScene) continue;
        if (edge.To != kNoScene && new_index[edge.To] == kNoScene) {
            // An edge into a dropped scene is not copied; the flag lets the drawing show that the
            // story goes on beyond the part.
            part.Scenes[from].LeadsBeyond = true;
            continue;
        }
        StoryEdge copy = edge;
        copy.From = from;
        copy.To = edge.To == kNoScene ? kNoScene : new_index[edge.To];
        part.Edges.push_back(std::move(copy));
    }
    return part;
}

}  // namespace kora::storymap
