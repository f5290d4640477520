#include "map_drawing.h"

#include "dot_writer.h"

namespace kora::storymap {

PreparedMap PrepareMap(const StoryGraph& graph, MapRequest request) {
    PreparedMap map;
    size_t boxes = graph.Scenes.size();
    if (request == MapRequest::kWholeStory) {
        map.Overview = BuildOverview(graph);
        boxes = map.Overview.Boxes.size();
    }
    const LayoutPlan plan = PlanLayout(graph, request, boxes);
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
