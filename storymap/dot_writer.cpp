/*
 * Writes the Graphviz dot text of the story map and of its overview. Both share one header and a
 * legend node drawn as a table. Node labels are built as HTML-like labels from scene marks, names
 * and opening lines. The full map writes one node per scene, one per distinct missing label and
 * one edge per story edge. The overview writes one node per box, a single node for every missing
 * target, and one edge per overview edge, widened by how many edges it bundles.
 */
#include "storymap/dot_writer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "storymap/dot_text.h"
#include "storymap/map_styles.h"

namespace kora::storymap {
namespace {

// The text is escaped; the colour is inserted as given.
std::string Small(const std::string& colour, const std::string& text) {
    return "<FONT POINT-SIZE=\"8\" COLOR=\"" + colour + "\">" + HtmlLabelText(text) + "</FONT>";
}

// The marks a scene carries, in words, so that they read without colour too.
std::string MarkLine(const StoryScene& scene) {
    // Marks are joined by single spaces, in the order start, ending, unreachable, label defined
    // twice.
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

// A label as the map writes it, its hidden blanks shown by marks.
std::string LabelText(const std::string& label) {
    return HtmlLabelWithVisibleBlanks(label, kBlankMarkColour);
}

// The opening < and the closing > make dot read the label as HTML-like; the mark line appears only
// when at least one mark is set.
std::string SceneLabel(const StoryScene& scene) {
    std::string label = "<";
    if (const std::string marks = MarkLine(scene); !marks.empty()) label += marks + "<BR/>";
    // The scene name has its hidden blanks marked, while the first text below is only escaped.
    label += "<B>" + LabelText(SceneName(scene)) + "</B><BR/>";
    label += Small(kQuietColour, std::to_string(scene.OpeningLine) + "行目");
    // First text is cut to kFirstTextShown characters before escaping, so entities never count
    // toward the limit and are never split.
    if (!scene.FirstText.empty()) {
        label += "<BR/><FONT POINT-SIZE=\"9\">" +
                 HtmlLabelText(FirstCharacters(scene.FirstText, kFirstTextShown)) + "</FONT>";
    }
    if (scene.LeadsBeyond) label += "<BR/>" + Small(kQuietColour, "この先へ続く…");
    return label + ">";
}

// Whether a label the map writes shows a blank by a mark: a label of the
// scenes written, or, on a full map, a label that names no scene.
bool AnyHiddenBlanks(const StoryGraph& graph, const std::vector<int>& scenes, bool full_map) {
    // scenes holds indexes into graph.Scenes.
    for (int scene : scenes)
        if (HasHiddenBlanks(graph.Scenes[scene].Label)) return true;
    // Edges to no scene are checked only on the full map; the overview's single missing node shows
    // no label text.
    if (full_map)
        for (const StoryEdge& edge : graph.Edges)
            if (edge.To == kNoScene && HasHiddenBlanks(edge.TargetLabel)) return true;
    return false;
}

// Also used as the node id, so each scene index gives one unique name.
std::string SceneNode(int index) {
    return "scene" + std::to_string(index);
}

// One legend row: a sample drawn in text and what it stands for.
std::string LegendRow(const std::string& sample, const std::string& name) {
    return "<TR><TD ALIGN=\"LEFT\">" + sample + "</TD><TD ALIGN=\"LEFT\">" + HtmlLabelText(name) +
           "</TD></TR>";
}

std::string Coloured(const char* colour, const std::string& text) {
    return std::string("<FONT COLOR=\"") + colour + "\">" + text + "</FONT>";
}

// The sample arrow of an edge kind, in the colour and line its edges are drawn with.
std::string EdgeSample(EdgeKind kind) {
    // Each sample uses its kind's colour; the switch names every listed kind, and any other value
    // gives empty text.
    switch (kind) {
        case EdgeKind::kJump:
            return Coloured("#333333", "──▶");
        case EdgeKind::kChoice:
            return Coloured("#1f5fbf", "<B>━━▶</B>");
        case EdgeKind::kFlagJump:
            return Coloured("#b35900", "──◆");
        case EdgeKind::kJumpInRect:
            return Coloured("#2e8b57", "──■");
        case EdgeKind::kGosub:
            return Coloured("#7b3fa0", "◁－－▶");
        case EdgeKind::kFallThrough:
            return Coloured("#888888", "・・・▶");
    }
    return {};
}

// The sample box of a scene mark: filled and framed as such scenes are.
std::string MarkSample(const char* fill, const char* border, const std::string& word) {
    return std::string("<TR><TD BGCOLOR=\"") + fill + "\" COLOR=\"" + border +
           "\" BORDER=\"1\" COLSPAN=\"2\">" + HtmlLabelText(word) + "</TD></TR>";
}

// The legend is one node, a table, so that every layout keeps it in one
// compact block: the edge kinds as sample arrows, then the scene marks, and
// the marks of hidden blanks when a label on the map has one.
void WriteLegend(std::string& dot, bool overview, bool hidden_blanks) {
    std::string rows;
    for (EdgeKind kind : {EdgeKind::kJump, EdgeKind::kChoice, EdgeKind::kFlagJump,
                          EdgeKind::kJumpInRect, EdgeKind::kGosub, EdgeKind::kFallThrough}) {
        rows += LegendRow(EdgeSample(kind), EdgeKindName(kind));
    }
    // A row for the edges drawn with SplitJoinStyle, which join a scene to an automatic split.
    rows += LegendRow(Coloured("#888888", "<B>━━━</B>"), "自動分割でつながる");
    rows += MarkSample("#d9f2d9", kStartColour, "開始");
    rows += MarkSample("#e3e3f7", kEndingColour, "終わり (END)");
    rows += MarkSample("#ffe08a", kWarningColour, "到達不能");
    rows += MarkSample("#ffffff", kErrorColour, "ラベル二重定義");
    rows += MarkSample("#ffffff", "#555555", "(自動分割)");
    rows += MarkSample("#fde0e0", kErrorColour, "見つからないラベル");
    // Box fills appear only on the overview, where boxes exist.
    if (overview) {
        rows += MarkSample(kRunFill, "#555555", "一続きのシーン (最初 → 最後)");
        rows += MarkSample(kLoopFill, "#555555", "互いに行き来するシーン");
        rows += MarkSample(kGroupFill, "#555555", "行き来でつながり合うシーン");
        rows += MarkSample(kSectionFill, "#555555", "ソースで隣り合うシーン");
    }
    if (hidden_blanks) {
        rows += LegendRow(Coloured(kBlankMarkColour, std::string(kFullWidthBlankMark)),
                          "ラベルの全角空白");
        rows += LegendRow(Coloured(kBlankMarkColour, std::string(kEndBlankMark)),
                          "ラベルの前後の半角空白");
    }
    // A plaintext node, so only the table's own border shows around the legend.
    dot +=
        "  legend [id=\"legend\", shape=plaintext, fontsize=9, margin=0, label=<"
        "<TABLE BORDER=\"1\" COLOR=\"#bbbbbb\" CELLBORDER=\"0\" CELLSPACING=\"2\" "
        "CELLPADDING=\"1\"><TR><TD COLSPAN=\"2\"><B>凡例</B></TD></TR>" +
        rows + "</TABLE>>];\n";
}

std::string GraphHeader(const char* name, const LayoutLimits& limits) {
    const std::string font = kMapFontName;
    std::string dot = std::string("digraph ") + name + " {\n";
    dot += "  graph [charset=\"UTF-8\", fontname=\"" + font +
           "\", rankdir=TB, nodesep=0.25, ranksep=0.45, outputorder=edgesfirst, "
           "bgcolor=\"white\", pad=0.2";
    // Appended straight after pad=0.2 inside the open attribute list, so any text it returns must
    // bring its own separator; the list is closed after it.
    dot += LayoutLimitAttributes(limits);
    dot += "];\n";
    dot += "  node [fontname=\"" + font + "\", fontsize=" + std::to_string(kMapFontSize) +
           ", shape=box, margin=\"0.12,0.05\"];\n";
    dot += "  edge [fontname=\"" + font + "\", fontsize=9, arrowsize=0.7];\n";
    return dot;
}

}  // namespace

std::string StoryMapDot(const StoryGraph& graph, const LayoutLimits& limits) {
    std::string dot = GraphHeader("story_map", limits);

    for (size_t i = 0; i < graph.Scenes.size(); ++i) {
        const StoryScene& scene = graph.Scenes[i];
        const std::string name = SceneNode(static_cast<int>(i));
        // Scene nodes are named by their index in graph.Scenes, which is what the edges' From and
        // To hold.
        dot += "  " + name + " [id=\"" + name + "\", " + SceneStyle(scene) +
               ", label=" + SceneLabel(scene) + "];\n";
    }

    // One node for each label that names no scene, however often it is used.
    std::map<std::string, std::string> missing_nodes;
    for (const StoryEdge& edge : graph.Edges) {
        // Only edges to no scene make a missing node, and a label seen before reuses its node;
        // names count up from missing0 in first-use order.
        if (edge.To != kNoScene || missing_nodes.count(edge.TargetLabel)) continue;
        const std::string name = "missing" + std::to_string(missing_nodes.size());
        missing_nodes[edge.TargetLabel] = name;
        dot += "  " + name + " [id=\"" + name + "\", " + MissingLabelStyle() + ", label=<「" +
               LabelText(edge.TargetLabel) + "」<BR/>" +
               Small(kErrorColour, "ラベルが見つかりません") + ">];\n";
    }

    for (const StoryEdge& edge : graph.Edges) {
        // operator[] always finds a node here, because the loop above gave each missing target an
        // entry.
        const std::string to =
            edge.To == kNoScene ? missing_nodes[edge.TargetLabel] : SceneNode(edge.To);
        // A fall-through into an automatic-split scene is drawn with the split style instead of
        // its kind's style.
        const bool joins_split = edge.Kind == EdgeKind::kFallThrough && edge.To != kNoScene &&
                                 graph.Scenes[edge.To].Kind == SceneKind::kAutomaticSplit;
        dot += "  " + SceneNode(edge.From) + " -> " + to + " [" +
               (joins_split ? SplitJoinStyle() : EdgeStyle(edge.Kind));
        // Edge text is escaped but its blanks are not marked.
        if (!edge.Text.empty()) dot += ", label=<" + HtmlLabelText(edge.Text) + ">";
        dot += "];\n";
    }
    std::vector<int> every_scene(graph.Scenes.size());
    for (size_t i = 0; i < every_scene.size(); ++i) every_scene[i] = static_cast<int>(i);
    // The full map has no boxes, so the legend leaves out box fills; every scene's label and every
    // missing label is checked for hidden blanks.
    WriteLegend(dot, false, AnyHiddenBlanks(graph, every_scene, true));
    dot += "}\n";
    return dot;
}

namespace {

std::string BoxNode(int index) {
    return "box" + std::to_string(index);
}

// The marks of a box's scenes, with how many carry each.
std::string BoxMarkLine(const StoryGraph& graph, const OverviewBox& box) {
    // Each bool adds as 0 or 1, so these count the scenes that carry each mark.
    int start = 0, endings = 0, unreachable = 0, twice = 0;
    for (int scene : box.Scenes) {
        const StoryScene& s = graph.Scenes[scene];
        start += s.Start;
        endings += s.Ending;
        unreachable += s.Unreachable;
        twice += s.LabelDefinedTwice;
    }
    std::string marks;
    auto add = [&](int count, const char* colour, const char* word) {
        if (count == 0) return;
        if (!marks.empty()) marks += " ";
        std::string text = word;
        // A count is shown only for boxes of several scenes, so a single-scene box reads like a
        // scene's mark line.
        if (box.Scenes.size() > 1) text += " " + std::to_string(count);
        marks += Small(colour, text);
    };
    add(start, kStartColour, "開始");
    add(endings, kEndingColour, "終わり");
    add(unreachable, kWarningColour, "到達不能");
    add(twice, kErrorColour, "ラベル二重定義");
    return marks;
}

std::string BoxLabel(const StoryGraph& graph, const OverviewBox& box) {
    // A single-scene box is drawn exactly as that scene would be on the full map.
    if (box.Kind == BoxKind::kScene) return SceneLabel(graph.Scenes[box.First]);
    std::string label = "<";
    if (const std::string marks = BoxMarkLine(graph, box); !marks.empty()) label += marks + "<BR/>";
    // A run joins its first and last names by an arrow; the other kinds use an ellipsis.
    const char* between = box.Kind == BoxKind::kRun ? " → " : " … ";
    label += "<B>" + LabelText(SceneName(graph.Scenes[box.First])) + between +
             LabelText(SceneName(graph.Scenes[box.Last])) + "</B>, " +
             std::to_string(box.Scenes.size()) + " scenes<BR/>";
    const char* what = box.Kind == BoxKind::kRun     ? "一続き"
                       : box.Kind == BoxKind::kLoop  ? "互いに行き来する"
                       : box.Kind == BoxKind::kGroup ? "つながり合う"
                                                     : "ソースで隣り合う";
    label +=
        Small(kQuietColour, std::string(what) + " · " +
                                std::to_string(graph.Scenes[box.First].OpeningLine) + "行目から");
    return label + ">";
}

std::string BoxStyle(const StoryGraph& graph, const OverviewBox& box) {
    if (box.Kind == BoxKind::kScene) return SceneStyle(graph.Scenes[box.First]);
    // A default StoryScene gathers only the start, unreachable and twice-defined marks, each ORed
    // over the box's scenes; Ending is not collected.
    StoryScene marks;
    for (int scene : box.Scenes) {
        marks.Start = marks.Start || graph.Scenes[scene].Start;
        marks.Unreachable = marks.Unreachable || graph.Scenes[scene].Unreachable;
        marks.LabelDefinedTwice = marks.LabelDefinedTwice || graph.Scenes[scene].LabelDefinedTwice;
    }
    std::string style = SceneStyle(marks);
    // The box's kind shows in its fill unless a mark already took it.
    if (!marks.Start && !marks.Unreachable) {
        const char* fill = box.Kind == BoxKind::kRun     ? kRunFill
                           : box.Kind == BoxKind::kLoop  ? kLoopFill
                           : box.Kind == BoxKind::kGroup ? kGroupFill
                                                         : kSectionFill;
        // The fill is swapped only when SceneStyle wrote a white fill in exactly this form;
        // otherwise the style stays as it is.
        const size_t at = style.find("fillcolor=\"#ffffff\"");
        if (at != std::string::npos) {
            style.replace(at, std::string("fillcolor=\"#ffffff\"").size(),
                          std::string("fillcolor=\"") + fill + "\"");
        }
    }
    // Loop boxes get a double border.
    return style + ", peripheries=" + (box.Kind == BoxKind::kLoop ? "2" : "1");
}

}  // namespace

std::string StoryOverviewDot(const StoryGraph& graph, const StoryOverview& overview,
                             const LayoutLimits& limits) {
    std::string dot = GraphHeader("story_overview", limits);
    // Edges between the same boxes are drawn merged where dot can.
    dot.insert(dot.find("];\n"), ", concentrate=true");
    for (size_t b = 0; b < overview.Boxes.size(); ++b) {
        const std::string name = BoxNode(static_cast<int>(b));
        dot += "  " + name + " [id=\"" + name + "\", " + BoxStyle(graph, overview.Boxes[b]) +
               ", label=" + BoxLabel(graph, overview.Boxes[b]) + "];\n";
    }
    // The missing node is written only when some edge needs it.
    bool any_missing = false;
    for (const OverviewEdge& edge : overview.Edges) {
        any_missing = any_missing || edge.To == kNoScene;
    }
    if (any_missing) {
        dot += "  missing [id=\"missing\", " + MissingLabelStyle() + ", label=<" +
               Small(kErrorColour, "ラベルが見つかりません") + ">];\n";
    }
    for (const OverviewEdge& edge : overview.Edges) {
        const std::string to = edge.To == kNoScene ? "missing" : BoxNode(edge.To);
        dot += "  " + BoxNode(edge.From) + " -> " + to + " [" +
               EdgeStyle(edge.MixedKinds ? EdgeKind::kJump : edge.Kind);
        if (edge.Count > 1) {
            // Width grows with log2 of the count, capped at 4: 2 edges give 2, 4 give 3, and 8 or
            // more give 4.
            const double width = std::min(4.0, 1.0 + std::log2(static_cast<double>(edge.Count)));
            // A label would cost dot a rank of its own; the bundle's width and
            // its tooltip tell how many edges it stands for.
            dot += ", penwidth=" + std::to_string(width).substr(0, 4) + ", tooltip=\"" +
                   std::to_string(edge.Count) + "\"";
        }
        dot += "];\n";
    }
    // Only a box's first and last scenes are named in its label, so only those are checked for
    // hidden blanks; a single-scene box adds just its one scene.
    std::vector<int> shown_scenes;
    for (const OverviewBox& box : overview.Boxes) {
        shown_scenes.push_back(box.First);
        if (box.Kind != BoxKind::kScene) shown_scenes.push_back(box.Last);
    }
    // The overview legend includes the box fills; missing targets are not named here, so they are
    // not checked.
    WriteLegend(dot, true, AnyHiddenBlanks(graph, shown_scenes, false));
    dot += "}\n";
    return dot;
}

}  // namespace kora::storymap
