/*
 * Estimates what a dot layout of a story will cost and, from that figure, picks the map kind,
 * engine and limits for a request. RankedLayoutCost reverses the edges that close loops through a
 * depth-first walk, ranks scenes by longest path, and counts the points edges add where they pass
 * ranks. Total folds those counts into one figure, which PlanLayout compares with
 * kRankedLayoutBudget. LayoutLimitAttributes turns the chosen limits into DOT graph attributes.
 */
#include "storymap/layout_plan.h"

#include <algorithm>
#include <cstdio>

namespace kora::storymap {
namespace {

// %g writes the shortest form, so 0.5 becomes "0.5" and 4 becomes "4" rather than "4.000000".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

std::string LayoutLimitAttributes(const LayoutLimits& limits) {
    std::string attributes;
    // One factor feeds both nslimit and nslimit1, and a limit of zero or below writes nothing: {4,
    // 0.5, 30} gives ", nslimit=4, nslimit1=4, mclimit=0.5, searchsize=30".
    if (limits.NetworkSimplexFactor > 0) {
        const std::string factor = Number(limits.NetworkSimplexFactor);
        attributes += ", nslimit=" + factor + ", nslimit1=" + factor;
    }
    if (limits.CrossingFactor > 0) attributes += ", mclimit=" + Number(limits.CrossingFactor);
    if (limits.SearchSize > 0) attributes += ", searchsize=" + std::to_string(limits.SearchSize);
    return attributes;
}

// For 100 nodes, 10 passing points and 200 edges: 110 * 201 / 4 = 5527.5, plus 310, is 5837.5.
double LayoutCost::Total() const {
    return static_cast<double>(Nodes + PassingPoints) * static_cast<double>(Edges + 1) / 4.0 +
           static_cast<double>(Nodes + Edges + PassingPoints);
}

LayoutCost RankedLayoutCost(const StoryGraph& graph) {
    const int count = static_cast<int>(graph.Scenes.size());
    std::vector<std::vector<int>> ahead(count);
    LayoutCost cost;
    cost.Nodes = graph.Scenes.size();
    for (const StoryEdge& edge : graph.Edges) {
        ++cost.Edges;
        // Edges to no scene and self-loops count toward Edges but stay out of the walk, because
        // they change no rank.
        if (edge.To != kNoScene && edge.To != edge.From) ahead[edge.From].push_back(edge.To);
    }
    // A depth-first walk in source order: an edge to a scene still on the
    // walk closes a loop and is reversed, as dot does.
    enum class State { kNew, kOnWalk, kDone };
    std::vector<State> state(count, State::kNew);
    std::vector<int> finished;  // in the order the walk leaves them
    std::vector<std::pair<int, int>> forward;
    finished.reserve(count);
    for (int root = 0; root < count; ++root) {
        if (state[root] != State::kNew) continue;
        std::vector<std::pair<int, size_t>> walk{{root, 0}};
        state[root] = State::kOnWalk;
        while (!walk.empty()) {
            auto& [at, next] = walk.back();
            if (next < ahead[at].size()) {
                const int to = ahead[at][next++];
                // An edge to a scene still on the walk points back up it; storing it reversed
                // leaves forward with no cycle.
                if (state[to] == State::kOnWalk) {
                    forward.emplace_back(to, at);
                } else {
                    forward.emplace_back(at, to);
                    if (state[to] == State::kNew) {
                        state[to] = State::kOnWalk;
                        walk.push_back({to, 0});
                    }
                }
                continue;
            }
            state[at] = State::kDone;
            finished.push_back(at);
            walk.pop_back();
        }
    }
    // Longest path ranks: the reverse of the finishing order is topological.
    std::vector<std::vector<int>> acyclic(count);
    for (const auto& [from, to] : forward) acyclic[from].push_back(to);
    std::vector<int> rank(count, 0);
    // In reverse finishing order every scene comes after all its predecessors in forward, so its
    // rank is final before its edges are relaxed: with 0→1→2 and 0→2 the ranks are 0, 1 and 2, and
    // 0→2 spans two ranks, adding one passing point.
    for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
        for (int to : acyclic[*it]) rank[to] = std::max(rank[to], rank[*it] + 1);
    }
    for (const auto& [from, to] : forward) {
        const int span = std::abs(rank[to] - rank[from]);
        if (span > 1) cost.PassingPoints += static_cast<size_t>(span - 1);
    }
    return cost;
}

LayoutPlan PlanLayout(const StoryGraph& graph, MapRequest request, size_t overview_boxes) {
    LayoutPlan plan;
    const double cost = RankedLayoutCost(graph).Total();
    const bool ranked_fits = cost <= kRankedLayoutBudget;
    // Large drawings keep dot's crossing removal and positioning short.
    if (cost > kRankedLayoutBudget / 8) plan.Limits = {4, 0.5, 30};
    // An overview is chosen only for a whole-story request that folds into more than one box, and
    // only when the story has over 150 scenes or would cost more than the budget.
    if (request == MapRequest::kWholeStory && overview_boxes > 1 &&
        (graph.Scenes.size() > kMostScenesDrawnInFull || !ranked_fits)) {
        plan.Kind = MapKind::kOverview;
        plan.Limits = {4, 0.5, 30};
        return plan;
    }
    // A full drawing over budget switches to sfdp; any limits set above stay in the plan.
    if (!ranked_fits) plan.Engine = LayoutEngine::kSfdp;
    return plan;
}

}  // namespace kora::storymap
