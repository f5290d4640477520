#include "storymap/story_overview.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <queue>
#include <tuple>

#include "storymap/neighbourhood.h"

namespace kora::storymap {
namespace {

using Adjacency = std::vector<std::vector<int>>;

void SortDistinct(std::vector<int>& list) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

// The distinct scenes each scene leads to, without itself.
Adjacency ScenesAhead(const StoryGraph& graph) {
    Adjacency ahead(graph.Scenes.size());
    for (const StoryEdge& edge : graph.Edges) {
        if (edge.To != kNoScene && edge.To != edge.From) ahead[edge.From].push_back(edge.To);
    }
    for (std::vector<int>& list : ahead) SortDistinct(list);
    return ahead;
}

// The strongly connected components, numbered; component[scene]. Tarjan's
// method without recursion, so that a long story cannot exhaust the stack.
std::vector<int> Components(const Adjacency& ahead, int& count) {
    const int n = static_cast<int>(ahead.size());
    std::vector<int> index(n, -1), low(n, 0), component(n, -1), stack;
    std::vector<bool> on_stack(n, false);
    struct Frame {
        int scene;
        size_t next;
    };
    std::vector<Frame> frames;
    int counter = 0;
    count = 0;
    for (int root = 0; root < n; ++root) {
        if (index[root] != -1) continue;
        frames.push_back({root, 0});
        index[root] = low[root] = counter++;
        stack.push_back(root);
        on_stack[root] = true;
        while (!frames.empty()) {
            Frame& frame = frames.back();
            const int at = frame.scene;
            if (frame.next < ahead[at].size()) {
                const int next = ahead[at][frame.next++];
                if (index[next] == -1) {
                    index[next] = low[next] = counter++;
                    stack.push_back(next);
                    on_stack[next] = true;
                    frames.push_back({next, 0});
                } else if (on_stack[next]) {
                    low[at] = std::min(low[at], index[next]);
                }
                continue;
            }
            if (low[at] == index[at]) {
                int member;
                do {
                    member = stack.back();
                    stack.pop_back();
                    on_stack[member] = false;
                    component[member] = count;
                } while (member != at);
                ++count;
            }
            frames.pop_back();
            if (!frames.empty()) {
                const int parent = frames.back().scene;
                low[parent] = std::min(low[parent], low[at]);
            }
        }
    }
    return component;
}

// A box from its scenes, named by its first and last scene of the source.
OverviewBox BoxOf(BoxKind kind, std::vector<int> scenes) {
    OverviewBox box;
    box.Kind = scenes.size() == 1 ? BoxKind::kScene : kind;
    std::sort(scenes.begin(), scenes.end());
    box.First = scenes.front();
    box.Last = scenes.back();
    box.Scenes = std::move(scenes);
    return box;
}

// Runs of units (components) where each leads only to the next and the next
// is reached only from it, folded into one box each.
std::vector<OverviewBox> FoldRuns(const Adjacency& ahead, const std::vector<int>& component,
                                  int units, const std::vector<bool>& has_missing) {
    std::vector<std::vector<int>> members(units), unit_ahead(units), unit_behind(units);
    for (size_t scene = 0; scene < component.size(); ++scene) {
        members[component[scene]].push_back(static_cast<int>(scene));
        for (int next : ahead[scene]) {
            if (component[next] == component[scene]) continue;
            unit_ahead[component[scene]].push_back(component[next]);
            unit_behind[component[next]].push_back(component[scene]);
        }
    }
    for (int u = 0; u < units; ++u) {
        SortDistinct(unit_ahead[u]);
        SortDistinct(unit_behind[u]);
    }
    // A unit that leads to a missing label leads somewhere besides its next.
    std::vector<bool> leads_missing(units, false);
    for (size_t scene = 0; scene < component.size(); ++scene) {
        if (has_missing[scene]) leads_missing[component[scene]] = true;
    }
    auto joins_next = [&](int u) {
        return unit_ahead[u].size() == 1 && !leads_missing[u] && members[u].size() == 1 &&
               unit_behind[unit_ahead[u][0]].size() == 1 && members[unit_ahead[u][0]].size() == 1;
    };
    auto joined_from_previous = [&](int u) {
        return unit_behind[u].size() == 1 && joins_next(unit_behind[u][0]);
    };

    std::vector<OverviewBox> boxes;
    std::vector<bool> placed(units, false);
    // Runs start at units nothing joins from, in source order of their first scene.
    std::vector<int> order(units);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return members[a].front() < members[b].front(); });
    auto take_run = [&](int start) {
        std::vector<int> run;
        for (int u = start; !placed[u];) {
            placed[u] = true;
            run.push_back(members[u].front());
            if (!joins_next(u)) break;
            u = unit_ahead[u][0];
        }
        return run;
    };
    for (int u : order) {
        if (placed[u]) continue;
        if (members[u].size() > 1) {
            placed[u] = true;
            boxes.push_back(BoxOf(BoxKind::kLoop, members[u]));
            continue;
        }
        if (joined_from_previous(u)) continue;
        std::vector<int> run = take_run(u);
        OverviewBox box = BoxOf(BoxKind::kRun, run);
        if (run.size() > 1) {
            box.First = run.front();
            box.Last = run.back();
            box.Scenes = std::move(run);
        }
        boxes.push_back(std::move(box));
    }
    // A run that closes on itself has no unit nothing joins from; it is
    // still a loop of components, which cannot be, so every unit is placed.
    return boxes;
}

// Joins boxes along the ways between them until at most most_boxes are left.
// Of two boxes with a way between them whose scenes lie near each other in
// the source, the pair with the most ways for the size of the two goes first,
// and no group grows beyond a few times the even share of the story. Each
// group is a stretch of the story one can walk through without leaving it
// often; boxes no such join reaches stay as they are.
std::vector<OverviewBox> JoinAlongWays(std::vector<OverviewBox> boxes, const StoryGraph& graph,
                                       size_t most_boxes) {
    if (boxes.size() <= most_boxes || most_boxes == 0) return boxes;
    const size_t count = boxes.size();
    std::vector<int> box_of(graph.Scenes.size(), -1);
    std::vector<int> size(count), lowest(count), highest(count), joined_to(count);
    for (size_t b = 0; b < count; ++b) {
        for (int scene : boxes[b].Scenes) box_of[scene] = static_cast<int>(b);
        size[b] = static_cast<int>(boxes[b].Scenes.size());
        lowest[b] = *std::min_element(boxes[b].Scenes.begin(), boxes[b].Scenes.end());
        highest[b] = *std::max_element(boxes[b].Scenes.begin(), boxes[b].Scenes.end());
        joined_to[b] = static_cast<int>(b);
    }
    std::vector<std::map<int, int>> ways(count);
    for (const StoryEdge& edge : graph.Edges) {
        if (edge.To == kNoScene) continue;
        const int from = box_of[edge.From], to = box_of[edge.To];
        if (from == to) continue;
        ++ways[from][to];
        ++ways[to][from];
    }
    const int largest =
        std::max<int>(2, static_cast<int>(kGroupShares * graph.Scenes.size() / most_boxes));
    auto near = [&](int a, int b) {
        return lowest[b] - highest[a] <= kGroupReach && lowest[a] - highest[b] <= kGroupReach;
    };
    struct Pair {
        double weight;
        int a, b, size_a, size_b;
        // The heaviest pair first; of equal ones, the earlier in the source.
        bool operator<(const Pair& other) const {
            if (weight != other.weight) return weight < other.weight;
            return std::tie(a, b) > std::tie(other.a, other.b);
        }
    };
    std::priority_queue<Pair> pairs;
    auto offer = [&](int a, int b) {
        if (size[a] + size[b] > largest || !near(a, b)) return;
        pairs.push({static_cast<double>(ways[a][b]) / (size[a] * size[b]), a, b, size[a], size[b]});
    };
    for (size_t a = 0; a < count; ++a)
        for (const auto& [b, n] : ways[a])
            if (static_cast<int>(a) < b) offer(static_cast<int>(a), b);
    size_t left = count;
    while (left > most_boxes && !pairs.empty()) {
        const Pair pair = pairs.top();
        pairs.pop();
        const int a = pair.a, b = pair.b;
        // A pair offered before either box grew or was joined is stale; the
        // box that grew offered its pairs again.
        if (joined_to[a] != a || joined_to[b] != b || size[a] != pair.size_a ||
            size[b] != pair.size_b)
            continue;
        joined_to[b] = a;
        size[a] += size[b];
        lowest[a] = std::min(lowest[a], lowest[b]);
        highest[a] = std::max(highest[a], highest[b]);
        for (const auto& [other, n] : ways[b]) {
            if (other == a) continue;
            ways[a][other] += n;
            ways[other][a] += n;
            ways[other].erase(b);
        }
        ways[a].erase(b);
        ways[b].clear();
        --left;
        for (const auto& [other, n] : ways[a]) offer(std::min(a, other), std::max(a, other));
    }
    std::vector<std::vector<int>> group_scenes(count);
    std::vector<std::vector<size_t>> group_boxes(count);
    for (size_t b = 0; b < count; ++b) {
        int root = static_cast<int>(b);
        while (joined_to[root] != root) root = joined_to[root];
        group_boxes[root].push_back(b);
        group_scenes[root].insert(group_scenes[root].end(), boxes[b].Scenes.begin(),
                                  boxes[b].Scenes.end());
    }
    std::vector<OverviewBox> groups;
    for (size_t root = 0; root < count; ++root) {
        if (group_boxes[root].size() == 1) groups.push_back(std::move(boxes[group_boxes[root][0]]));
        if (group_boxes[root].size() > 1)
            groups.push_back(BoxOf(BoxKind::kGroup, std::move(group_scenes[root])));
    }
    return groups;
}

// Joins boxes that follow each other in source order until at most most_boxes
// are left: each section takes an even share of the boxes.
std::vector<OverviewBox> JoinIntoSections(std::vector<OverviewBox> boxes, size_t most_boxes) {
    if (boxes.size() <= most_boxes || most_boxes == 0) return boxes;
    std::sort(boxes.begin(), boxes.end(), [](const OverviewBox& a, const OverviewBox& b) {
        return a.Scenes.front() < b.Scenes.front();
    });
    std::vector<OverviewBox> sections;
    const size_t total = boxes.size();
    for (size_t s = 0; s < most_boxes; ++s) {
        const size_t begin = s * total / most_boxes;
        const size_t end = (s + 1) * total / most_boxes;
        if (begin == end) continue;
        if (end - begin == 1) {
            sections.push_back(std::move(boxes[begin]));
            continue;
        }
        std::vector<int> scenes;
        for (size_t b = begin; b < end; ++b) {
            scenes.insert(scenes.end(), boxes[b].Scenes.begin(), boxes[b].Scenes.end());
        }
        sections.push_back(BoxOf(BoxKind::kSection, std::move(scenes)));
    }
    return sections;
}

}  // namespace

StoryOverview BuildOverview(const StoryGraph& graph, size_t most_boxes) {
    StoryOverview overview;
    const Adjacency ahead = ScenesAhead(graph);
    int units = 0;
    std::vector<int> component = Components(ahead, units);
    // A loop of many scenes says little as one box: its scenes stay units of
    // their own, and runs among them still fold.
    std::vector<int> size(units, 0);
    for (int c : component) ++size[c];
    std::vector<int> renumbered(units, -1);
    int kept = 0;
    for (int& c : component) {
        if (size[c] > static_cast<int>(kLargestLoopBox)) {
            c = kept++;
        } else {
            if (renumbered[c] == -1) renumbered[c] = kept++;
            c = renumbered[c];
        }
    }
    units = kept;
    std::vector<bool> has_missing(graph.Scenes.size(), false);
    for (const StoryEdge& edge : graph.Edges) {
        if (edge.To == kNoScene) has_missing[edge.From] = true;
    }
    overview.Boxes = JoinIntoSections(
        JoinAlongWays(FoldRuns(ahead, component, units, has_missing), graph, most_boxes),
        most_boxes);
    std::sort(overview.Boxes.begin(), overview.Boxes.end(),
              [](const OverviewBox& a, const OverviewBox& b) {
                  return a.Scenes.front() < b.Scenes.front();
              });
    overview.BoxOfScene.assign(graph.Scenes.size(), -1);
    for (size_t b = 0; b < overview.Boxes.size(); ++b) {
        for (int scene : overview.Boxes[b].Scenes) overview.BoxOfScene[scene] = static_cast<int>(b);
    }

    std::map<std::pair<int, int>, size_t> bundle;
    for (const StoryEdge& edge : graph.Edges) {
        const int from = overview.BoxOfScene[edge.From];
        const int to = edge.To == kNoScene ? kNoScene : overview.BoxOfScene[edge.To];
        if (from == to) continue;
        const auto [at, added] = bundle.try_emplace({from, to}, overview.Edges.size());
        if (added) {
            OverviewEdge bundled;
            bundled.From = from;
            bundled.To = to;
            bundled.Kind = edge.Kind;
            overview.Edges.push_back(bundled);
        }
        OverviewEdge& bundled = overview.Edges[at->second];
        ++bundled.Count;
        if (bundled.Kind != edge.Kind) bundled.MixedKinds = true;
    }
    return overview;
}

StoryGraph OverviewGraph(const StoryGraph& graph, const StoryOverview& overview) {
    StoryGraph boxes;
    for (const OverviewBox& box : overview.Boxes) boxes.Scenes.push_back(graph.Scenes[box.First]);
    for (const OverviewEdge& bundle : overview.Edges) {
        if (bundle.To == kNoScene) continue;
        StoryEdge edge;
        edge.From = bundle.From;
        edge.To = bundle.To;
        edge.Kind = bundle.Kind;
        boxes.Edges.push_back(std::move(edge));
    }
    return boxes;
}

StoryGraph BoxDetail(const StoryGraph& graph, const std::vector<int>& scenes,
                     std::vector<int>* scene_of_part) {
    const int count = static_cast<int>(graph.Scenes.size());
    std::vector<bool> inside(count, false), kept(count, false);
    for (int scene : scenes) inside[scene] = kept[scene] = true;
    for (const StoryEdge& edge : graph.Edges) {
        if (edge.To == kNoScene) continue;
        if (inside[edge.From]) kept[edge.To] = true;
        if (inside[edge.To]) kept[edge.From] = true;
    }
    return KeptScenes(graph, kept, scene_of_part);
}

}  // namespace kora::storymap
