#include "dot_writer.h"

#include <map>
#include <vector>

#include "dot_text.h"
#include "map_styles.h"

namespace kora::storymap {
namespace {

std::string Small(const std::string& colour, const std::string& text) {
    return "<FONT POINT-SIZE=\"8\" COLOR=\"" + colour + "\">" + HtmlLabelText(text) + "</FONT>";
}

// The marks a scene carries, in words, so that they read without colour too.
std::string MarkLine(const StoryScene& scene) {
    std::string marks;
    auto add = [&](const char* colour, const char* word) {
        if (!marks.empty()) marks += " ";
        marks += Small(colour, word);
    };
    if (scene.Start) add(kStartColour, "開始");
    if (scene.Ending) add(kEndingColour, "終わり");
    if (scene.Unreachable) add(kWarningColour, "到達不能");
    if (scene.LabelDefinedTwice) add(kErrorColour, "ラベル二重定義");
    return marks;
}

std::string SceneLabel(const StoryScene& scene) {
    std::string label = "<";
    if (const std::string marks = MarkLine(scene); !marks.empty()) label += marks + "<BR/>";
    label += "<B>" + HtmlLabelText(SceneName(scene)) + "</B><BR/>";
    label += Small(kQuietColour, std::to_string(scene.OpeningLine) + "行目");
    if (!scene.FirstText.empty()) {
        label += "<BR/><FONT POINT-SIZE=\"9\">" +
                 HtmlLabelText(FirstCharacters(scene.FirstText, kFirstTextShown)) + "</FONT>";
    }
    if (scene.LeadsBeyond) label += "<BR/>" + Small(kQuietColour, "この先へ続く…");
    return label + ">";
}

std::string SceneNode(int index) {
    return "scene" + std::to_string(index);
}

// The legend stands in a box of its own, in rows: the edge kinds two to a
// row as short arrows across, then the scene marks three to a row.
void WriteLegend(std::string& dot) {
    dot += "  subgraph cluster_legend {\n";
    dot += "    label=\"凡例\"; fontsize=10; color=\"#bbbbbb\"; style=rounded;\n";
    std::vector<std::vector<std::string>> rows;
    auto place = [&](const std::string& node, size_t per_row, bool new_kind) {
        if (new_kind || rows.empty() || rows.back().size() >= per_row) rows.emplace_back();
        rows.back().push_back(node);
    };
    int number = 0;
    auto edge_sample = [&](const std::string& name, const std::string& style) {
        const std::string from = "legend" + std::to_string(number++);
        const std::string to = from + "_to";
        place(from, 4, false);
        rows.back().push_back(to);
        dot += "    " + from + " [id=\"" + from + "\", shape=plaintext, fontsize=9, label=<" +
               HtmlLabelText(name) + ">];\n";
        dot += "    " + to + " [id=\"" + to + "\", shape=point, width=0.06, label=\"\"];\n";
        dot += "    " + from + " -> " + to + " [" + style + ", minlen=2];\n";
    };
    for (EdgeKind kind : {EdgeKind::kJump, EdgeKind::kChoice, EdgeKind::kFlagJump,
                          EdgeKind::kJumpInRect, EdgeKind::kGosub, EdgeKind::kFallThrough}) {
        edge_sample(EdgeKindName(kind), EdgeStyle(kind));
    }
    edge_sample("自動分割でつながる", SplitJoinStyle());

    bool first_mark = true;
    auto mark_sample = [&](const std::string& style, const std::string& word) {
        const std::string name = "legend" + std::to_string(number++);
        place(name, 3, first_mark);
        first_mark = false;
        dot += "    " + name + " [id=\"" + name + "\", " + style + ", fontsize=9, label=<" +
               HtmlLabelText(word) + ">];\n";
    };
    StoryScene start, ending, unreachable, twice, split;
    start.Start = true;
    ending.Ending = true;
    unreachable.Unreachable = true;
    twice.LabelDefinedTwice = true;
    split.Kind = SceneKind::kAutomaticSplit;
    mark_sample(SceneStyle(start), "開始");
    mark_sample(SceneStyle(ending), "終わり (END)");
    mark_sample(SceneStyle(unreachable), "到達不能");
    mark_sample(SceneStyle(twice), "ラベル二重定義");
    mark_sample(SceneStyle(split), "(自動分割)");
    mark_sample(MissingLabelStyle(), "見つからないラベル");

    for (size_t i = 0; i < rows.size(); ++i) {
        dot += "    { rank=same;";
        for (const std::string& node : rows[i]) dot += " " + node + ";";
        dot += " }\n";
        if (i > 0) dot += "    " + rows[i - 1][0] + " -> " + rows[i][0] + " [style=invis];\n";
    }
    dot += "  }\n";
}

}  // namespace

std::string StoryMapDot(const StoryGraph& graph) {
    const std::string font = kMapFontName;
    std::string dot = "digraph story_map {\n";
    dot += "  graph [charset=\"UTF-8\", fontname=\"" + font +
           "\", rankdir=TB, nodesep=0.25, ranksep=0.45, outputorder=edgesfirst, "
           "bgcolor=\"white\", pad=0.2];\n";
    dot += "  node [fontname=\"" + font + "\", fontsize=11, shape=box, margin=\"0.12,0.05\"];\n";
    dot += "  edge [fontname=\"" + font + "\", fontsize=9, arrowsize=0.7];\n";

    for (size_t i = 0; i < graph.Scenes.size(); ++i) {
        const StoryScene& scene = graph.Scenes[i];
        const std::string name = SceneNode(static_cast<int>(i));
        dot += "  " + name + " [id=\"" + name + "\", " + SceneStyle(scene) +
               ", label=" + SceneLabel(scene) + "];\n";
    }

    // One node for each label that names no scene, however often it is used.
    std::map<std::string, std::string> missing_nodes;
    for (const StoryEdge& edge : graph.Edges) {
        if (edge.To != kNoScene || missing_nodes.count(edge.TargetLabel)) continue;
        const std::string name = "missing" + std::to_string(missing_nodes.size());
        missing_nodes[edge.TargetLabel] = name;
        dot += "  " + name + " [id=\"" + name + "\", " + MissingLabelStyle() + ", label=<「" +
               HtmlLabelText(edge.TargetLabel) + "」<BR/>" +
               Small(kErrorColour, "ラベルが見つかりません") + ">];\n";
    }

    for (const StoryEdge& edge : graph.Edges) {
        const std::string to =
            edge.To == kNoScene ? missing_nodes[edge.TargetLabel] : SceneNode(edge.To);
        const bool joins_split = edge.Kind == EdgeKind::kFallThrough && edge.To != kNoScene &&
                                 graph.Scenes[edge.To].Kind == SceneKind::kAutomaticSplit;
        dot += "  " + SceneNode(edge.From) + " -> " + to + " [" +
               (joins_split ? SplitJoinStyle() : EdgeStyle(edge.Kind));
        if (!edge.Text.empty()) dot += ", label=<" + HtmlLabelText(edge.Text) + ">";
        dot += "];\n";
    }
    WriteLegend(dot);
    dot += "}\n";
    return dot;
}

}  // namespace kora::storymap
