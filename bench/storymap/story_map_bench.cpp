// Measures the story map: the overview of a large branching story (how many
// boxes, and the time from the story graph to the SVG), the drawing the map
// chooses for a densely branching story (every scene a choice of three
// random scenes), and, when engines are named, the full drawing of the large
// story with each.
//
//   story_map_bench [SCENES [DENSE_SCENES [ENGINE...]]]   default: 1900 150, no engine
//
// The story is made up, with a fixed seed so every run draws the same one:
// runs of scenes that fall into each other, jumps ahead, choices of two and
// three options, flag jumps, tap areas, calls of a few shared subroutines,
// endings, and now and then a jump back to an earlier scene.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "storymap/dot_writer.h"
#include "storymap/graphviz_render.h"
#include "storymap/map_drawing.h"
#include "storymap/story_graph.h"

namespace {

using namespace kora::storymap;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

StoryGraph MadeUpStory(int count) {
    std::mt19937 random(1900);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    StoryGraph graph;
    const int subroutines = std::max(1, count / 100);
    for (int i = 0; i < count; ++i) {
        StoryScene scene;
        scene.Label =
            i >= count - subroutines ? "サブ" + std::to_string(i) : "場面" + std::to_string(i);
        scene.OpeningLine = 1 + i * 12;
        scene.FirstText = "「今日はいい天気ですね。」と彼女は言った。";
        graph.Scenes.push_back(scene);
    }
    graph.Scenes[0].Start = true;
    auto edge = [&](int from, int to, EdgeKind kind, std::string text = "") {
        StoryEdge e;
        e.From = from;
        e.To = to;
        e.Kind = kind;
        e.Text = std::move(text);
        e.TargetLabel = graph.Scenes[to].Label;
        graph.Edges.push_back(std::move(e));
    };
    const int story_end = count - subroutines;
    for (int i = 0; i < count; ++i) {
        if (i >= story_end) continue;  // subroutines return
        auto ahead = [&] { return std::min(story_end - 1, i + 1 + below(40)); };
        if (i == story_end - 1 || below(30) == 0) {
            graph.Scenes[i].Ending = true;
            continue;
        }
        if (below(8) == 0) edge(i, story_end + below(subroutines), EdgeKind::kGosub);
        if (below(10) == 0) edge(i, ahead(), EdgeKind::kFlagJump, "好感度 1");
        if (below(20) == 0) edge(i, ahead(), EdgeKind::kJumpInRect, "0 0 80 80");
        switch (below(6)) {
            case 0:
                edge(i, ahead(), EdgeKind::kChoice, "右へ行く");
                edge(i, ahead(), EdgeKind::kChoice, "左へ行く");
                break;
            case 1:
                edge(i, ahead(), EdgeKind::kChoice, "話す");
                edge(i, ahead(), EdgeKind::kChoice, "待つ");
                edge(i, ahead(), EdgeKind::kChoice, "帰る");
                break;
            case 2:
                edge(i, below(20) == 0 ? below(i + 1) : ahead(), EdgeKind::kJump);
                break;
            default:
                edge(i, i + 1, EdgeKind::kFallThrough);
        }
    }
    return graph;
}

// Every scene a choice of three scenes picked at random, loops included.
StoryGraph DenseStory(int count) {
    std::mt19937 random(150);
    StoryGraph graph;
    for (int i = 0; i < count; ++i) {
        StoryScene scene;
        scene.Label = "分岐" + std::to_string(i);
        scene.OpeningLine = 1 + i * 6;
        graph.Scenes.push_back(scene);
    }
    graph.Scenes[0].Start = true;
    for (int i = 0; i < count; ++i) {
        for (const char* option : {"一", "二", "三"}) {
            StoryEdge e;
            e.From = i;
            e.To = static_cast<int>(random() % static_cast<unsigned>(count));
            e.Kind = EdgeKind::kChoice;
            e.Text = option;
            e.TargetLabel = graph.Scenes[e.To].Label;
            graph.Edges.push_back(std::move(e));
        }
    }
    return graph;
}

const char* KindName(MapKind kind) {
    return kind == MapKind::kOverview ? "overview" : "full";
}

// The map the window and korac draw for the whole story, from the graph to the SVG.
bool DrawWholeStory(const char* name, const StoryGraph& graph) {
    const Clock::time_point start = Clock::now();
    const PreparedMap prepared = PrepareMap(graph, MapRequest::kWholeStory);
    const RenderedMap map = RenderMap(prepared.Dot, prepared.Engine, MapFormat::kSvg);
    const double seconds = SecondsSince(start);
    if (!map) {
        std::printf("%s: failed: %s\n", name, map.failure.c_str());
        return false;
    }
    const bool overview = prepared.Kind == MapKind::kOverview;
    const size_t boxes = overview ? prepared.Overview.Boxes.size() : graph.Scenes.size();
    const double cost = RankedLayoutCost(graph).Total();
    const double overview_cost =
        RankedLayoutCost(OverviewGraph(graph, BuildOverview(graph))).Total();
    std::printf(
        "%s: %zu scenes, %zu edges: %s with %s, %zu boxes, %.2f s, %zu bytes of SVG "
        "(layout cost %.0f in full, %.0f as an overview; budget %.0f)\n",
        name, graph.Scenes.size(), graph.Edges.size(), KindName(prepared.Kind),
        EngineName(prepared.Engine), boxes, seconds, map.bytes.size(), cost, overview_cost,
        kRankedLayoutBudget);
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1900;
    const int dense = argc > 2 ? std::atoi(argv[2]) : 150;
    std::vector<LayoutEngine> engines;
    for (int i = 3; i < argc; ++i) {
        engines.push_back(std::string(argv[i]) == "sfdp" ? LayoutEngine::kSfdp
                                                         : LayoutEngine::kDot);
    }

    const StoryGraph graph = MadeUpStory(count);
    int status = 0;
    if (!DrawWholeStory("large story", graph)) status = 1;
    if (!DrawWholeStory("dense story", DenseStory(dense))) status = 1;

    Clock::time_point start = Clock::now();
    const std::string dot = StoryMapDot(graph);
    std::printf("every scene of the large story: DOT text %.3f s, %zu bytes\n", SecondsSince(start),
                dot.size());
    for (LayoutEngine engine : engines) {
        start = Clock::now();
        const RenderedMap map = RenderMap(dot, engine, MapFormat::kSvg);
        const double seconds = SecondsSince(start);
        if (!map) {
            std::printf("%s: failed: %s\n", EngineName(engine), map.failure.c_str());
            status = 1;
            continue;
        }
        std::printf("%s: layout and SVG %.2f s, %zu bytes\n", EngineName(engine), seconds,
                    map.bytes.size());
        std::fflush(stdout);
    }
    return status;
}
