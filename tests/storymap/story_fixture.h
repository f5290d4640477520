#pragma once

#include <string>
#include <vector>

#include "storymap/story_graph.h"

namespace kora::storymap::fixture {

inline StoryScene Scene(std::string label, int line, std::string first_text = "") {
    StoryScene scene;
    scene.Label = std::move(label);
    scene.OpeningLine = line;
    scene.FirstText = std::move(first_text);
    return scene;
}

inline StoryEdge Edge(int from, int to, EdgeKind kind, std::string text = "",
                      std::string target = "") {
    StoryEdge edge;
    edge.From = from;
    edge.To = to;
    edge.Kind = kind;
    edge.Text = std::move(text);
    edge.TargetLabel = std::move(target);
    return edge;
}

// A small story with every kind of scene and edge:
//   0 タイトル -JUMP-> 1 丘 -CHOICE-> 2 家 / 4 海
//   2 家 -FLAGJUMP-> 5 結末, -GOSUB-> 6 鳴き声, falls into 3 (自動分割)
//   3 (自動分割) -JUMP-> 5 結末
//   4 海 -JUMPINRECT-> 1 丘, -JUMP-> "おわり", a label that names no scene
//   5 結末 ends; 6 鳴き声 returns; 1 丘 is defined again as 7, where every
//   jump to 丘 goes, and nothing reaches it
// The edges into 丘 therefore lead to 7, which goes on as 1 would have.
inline StoryGraph SmallStory() {
    StoryGraph graph;
    graph.Scenes = {Scene("タイトル", 8, "ようこそ。これは小さな物語です。"),
                    Scene("丘", 13, "「いい天気。」"),
                    Scene("家", 22),
                    Scene("", 40, "続きの本文"),
                    Scene("海", 50),
                    Scene("結末", 60, "おしまい。"),
                    Scene("鳴き声", 70, "猫「にゃあ。」"),
                    Scene("丘", 80)};
    graph.Scenes[0].Start = true;
    graph.Scenes[3].Kind = SceneKind::kAutomaticSplit;
    graph.Scenes[5].Ending = true;
    graph.Scenes[1].LabelDefinedTwice = true;
    graph.Scenes[7].LabelDefinedTwice = true;
    graph.Scenes[1].Unreachable = true;
    graph.Edges = {Edge(0, 7, EdgeKind::kJump, "", "丘"),
                   Edge(7, 2, EdgeKind::kChoice, "家に入る", "家"),
                   Edge(7, 4, EdgeKind::kChoice, "海へ行く", "海"),
                   Edge(2, 5, EdgeKind::kFlagJump, "猫フラグ 1", "結末"),
                   Edge(2, 6, EdgeKind::kGosub, "", "鳴き声"),
                   Edge(2, 3, EdgeKind::kFallThrough),
                   Edge(3, 5, EdgeKind::kJump, "", "結末"),
                   Edge(4, 7, EdgeKind::kJumpInRect, "0 0 160 100", "丘"),
                   Edge(4, kNoScene, EdgeKind::kJump, "", "おわり")};
    return graph;
}

inline std::vector<std::string> Names(const StoryGraph& graph) {
    std::vector<std::string> names;
    for (const StoryScene& scene : graph.Scenes) names.push_back(SceneName(scene));
    return names;
}

}  // namespace kora::storymap::fixture
