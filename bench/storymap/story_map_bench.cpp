// Measures the story map: the overview of a large branching story (how many
// boxes, and the time from the story graph to the SVG), the drawing the map
// chooses for a densely branching story (every scene a choice of three
// random scenes), and, when engines are named, the full drawing of the large
// story with each.
//
//   story_map_bench [SCENES [DENSE_SCENES [ENGINE...]]]   default: 1900 150, no engine
//   story_map_bench --write-story FILE [SCENES]
//
// The second form writes the large story as a Shift-JIS scenario instead, so
// that the window and korac map can be shown the very story measured.
//
// The story is made up, with a fixed seed so every run draws the same one:
// runs of scenes that fall into each other, jumps ahead, choices of two and
// three options, flag jumps, tap areas, calls of a few shared subroutines,
// endings, and now and then a jump back to an earlier scene.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/shift_jis.h"
#include "storymap/dot_writer.h"
#include "storymap/graphviz_render.h"
#include "storymap/map_drawing.h"
#include "storymap/story_graph.h"
#include "storymap/story_overview.h"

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

// The story as a scenario whose map is the graph: each scene's commands in
// the order of its edges, a choice's options in one command, #END for an
// ending and #RETURN for a called scene.
std::string StoryScenario(const StoryGraph& graph) {
    std::string text = "#DEFINE 好感度 1\r\n";
    size_t next_edge = 0;
    for (size_t i = 0; i < graph.Scenes.size(); ++i) {
        const StoryScene& scene = graph.Scenes[i];
        text += ":" + scene.Label + "\r\n" + scene.FirstText + "\r\n";
        std::vector<const StoryEdge*> choices;
        bool leaves = false;
        for (; next_edge < graph.Edges.size() && graph.Edges[next_edge].From == static_cast<int>(i);
             ++next_edge) {
            const StoryEdge& edge = graph.Edges[next_edge];
            const std::string& to = graph.Scenes[edge.To].Label;
            switch (edge.Kind) {
                case EdgeKind::kGosub:
                    text += "#GOSUB " + to + "\r\n";
                    break;
                case EdgeKind::kFlagJump:
                    text += "#FLAGJUMP " + edge.Text + " " + to + "\r\n";
                    break;
                case EdgeKind::kJumpInRect:
                    text += "#JUMPINRECT " + edge.Text + " " + to + "\r\n";
                    break;
                case EdgeKind::kChoice:
                    choices.push_back(&edge);
                    break;
                case EdgeKind::kJump:
                    text += "#JUMP " + to + "\r\n";
                    leaves = true;
                    break;
                case EdgeKind::kFallThrough:
                    break;
            }
        }
        if (!choices.empty()) {
            std::string options, labels;
            for (const StoryEdge* choice : choices) {
                options += " " + choice->Text;
                labels += " " + graph.Scenes[choice->To].Label;
            }
            text += (choices.size() == 2 ? "#CHOICE2 どうする？" : "#CHOICE どうする？") + options +
                    labels + "\r\n";
            leaves = true;
        }
        if (scene.Ending) text += "#END\r\n";
        if (!leaves && !scene.Ending && scene.Label.rfind("サブ", 0) == 0) text += "#RETURN\r\n";
    }
    return text;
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
    // What the overview's boxes are: scenes, runs, loops, groups, sections.
    int kinds[5] = {};
    if (overview)
        for (const OverviewBox& box : prepared.Overview.Boxes) ++kinds[static_cast<int>(box.Kind)];
    std::printf(
        "%s: %zu scenes, %zu edges: %s with %s, %zu boxes, %.2f s, %zu bytes of SVG "
        "(layout cost %.0f in full, %.0f as an overview; budget %.0f)\n",
        name, graph.Scenes.size(), graph.Edges.size(), KindName(prepared.Kind),
        EngineName(prepared.Engine), boxes, seconds, map.bytes.size(), cost, overview_cost,
        kRankedLayoutBudget);
    if (overview)
        std::printf("  boxes: %d scenes, %d runs, %d loops, %d groups, %d sections\n",
                    kinds[static_cast<int>(BoxKind::kScene)],
                    kinds[static_cast<int>(BoxKind::kRun)], kinds[static_cast<int>(BoxKind::kLoop)],
                    kinds[static_cast<int>(BoxKind::kGroup)],
                    kinds[static_cast<int>(BoxKind::kSection)]);
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--write-story") {
        const int scenes = argc > 3 ? std::atoi(argv[3]) : 1900;
        const std::optional<std::string> bytes =
            kora::Utf8ToShiftJis(StoryScenario(MadeUpStory(scenes)));
        std::ofstream file(argv[2], std::ios::binary);
        if (!bytes || !(file << *bytes)) {
            std::printf("could not write %s\n", argv[2]);
            return 1;
        }
        std::printf("wrote the %d-scene story to %s\n", scenes, argv[2]);
        return 0;
    }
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
