/*
 * Writes the DOT attributes for each edge kind, for the join into an automatic split, for scene
 * nodes by their marks and for labels that name no scene, along with the legend's names for edge
 * kinds. The map and its legend both take their styles from here, so a change here alters both at
 * once.
 */
#include "storymap/map_styles.h"

namespace kora::storymap {

std::string EdgeStyle(EdgeKind kind) {
    switch (kind) {
        case EdgeKind::kJump:
            return R"(color="#333333")";
        case EdgeKind::kChoice:
            return R"(color="#1f5fbf", fontcolor="#1f5fbf", penwidth=1.6)";
        case EdgeKind::kFlagJump:
            return R"(color="#b35900", fontcolor="#b35900", arrowhead=diamond)";
        case EdgeKind::kJumpInRect:
            return R"(color="#2e8b57", fontcolor="#2e8b57", arrowhead=box)";
        case EdgeKind::kGosub:
            // The hollow tail stands for the return the called scene makes.
            return R"(color="#7b3fa0", fontcolor="#7b3fa0", style=dashed, dir=both, arrowtail=empty)";
        case EdgeKind::kFallThrough:
            return R"(color="#888888", style=dotted)";
    }
    // Reached only for a value outside the enumerators, which then gets no attributes; the same
    // holds for EdgeKindName.
    return {};
}

std::string EdgeKindName(EdgeKind kind) {
    switch (kind) {
        case EdgeKind::kJump:
            return "JUMP";
        case EdgeKind::kChoice:
            return "CHOICE / CHOICE2 の選択肢";
        case EdgeKind::kFlagJump:
            return "FLAGJUMP (フラグ 値)";
        case EdgeKind::kJumpInRect:
            return "JUMPINRECT (タップ範囲)";
        case EdgeKind::kGosub:
            return "GOSUB (RETURN で戻る)";
        case EdgeKind::kFallThrough:
            return "次のシーンへ続く";
    }
    return {};
}

std::string SplitJoinStyle() {
    return R"(color="#888888", penwidth=4, arrowhead=none, weight=20)";
}

// Marks are applied in order, and later ones overwrite the colours: a scene that is both a start
// and unreachable gets the warning border and fill but keeps penwidth=2. A label defined twice
// changes only the border and adds bold, so the scene keeps the fill of its earlier marks.
std::string SceneStyle(const StoryScene& scene) {
    std::string fill = "#ffffff";
    std::string border = "#555555";
    std::string style =
        scene.Kind == SceneKind::kAutomaticSplit ? "filled,dashed" : "rounded,filled";
    std::string extra;
    if (scene.Start) border = kStartColour, fill = "#d9f2d9", extra += ", penwidth=2";
    if (scene.Ending) border = kEndingColour, fill = "#e3e3f7", extra += ", peripheries=2";
    if (scene.Unreachable) border = kWarningColour, fill = "#ffe08a";
    if (scene.LabelDefinedTwice) border = kErrorColour, style += ",bold";
    return "style=\"" + style + "\", color=\"" + border + "\", fillcolor=\"" + fill + "\"" + extra;
}

std::string MissingLabelStyle() {
    return std::string(R"(shape=note, style=filled, fillcolor="#fde0e0", color=")") + kErrorColour +
           "\"";
}

}  // namespace kora::storymap
