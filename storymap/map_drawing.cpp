#include "storymap/map_drawing.h"

#include "storymap/dot_writer.h"

namespace kora::storymap {

PreparedMap PrepareMap(const StoryGraph& graph, MapRequest request) {
    PreparedMap map;
    size_t boxes = graph.Scenes.size();
    if (request == MapRequest::kWholeStory) {
        map.Overview = BuildOverview(graph);
        boxes = map.Overview.Boxes.size();
    }
    LayoutPlan plan = PlanLayout(graph, request, boxes);
    // An overview that folds hardly anything (a story that branches
    // everywhere) and would itself cost more than the budget is no help: the
    // story is placed by force in full instead.
    if (plan.Kind == MapKind::kOverview && boxes * 10 >= graph.Scenes.size() * 9 &&
        RankedLayoutCost(OverviewGraph(graph, map.Overview)).Total() > kRankedLayoutBudget) {
        plan.Kind = MapKind::kFull;
        plan.Engine = LayoutEngine::kSfdp;
    }
    map.Kind = plan.Kind;
    map.Engine = plan.Engine;
    if (plan.Kind == MapKind::kOverview) {
        map.Dot = StoryOverviewDot(graph, map.Overview, plan.Limits);
    } else {
        map.Overview = {};
        map.Dot = StoryMapDot(graph, plan.Limits);
    }
    return map;
}

}  // namespace kora::storymap
