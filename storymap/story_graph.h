#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kora::storymap {

// How the player passes from one scene to another.
enum class EdgeKind {
    kJump,         // #JUMP
    kChoice,       // one option of #CHOICE or #CHOICE2, labelled with the option's text
    kFlagJump,     // #FLAGJUMP, labelled with its condition: flag and value as written
    kJumpInRect,   // #JUMPINRECT, labelled with its tap area
    kGosub,        // #GOSUB: the called scene returns to the caller with #RETURN
    kFallThrough,  // the scene does not end with END, JUMP, RETURN, CHOICE or CHOICE2
};

enum class SceneKind {
    kLabelled,        // opened by a label line
    kAutomaticSplit,  // opened because its predecessor reached the item limit
};

// An edge whose label names no scene points here.
inline constexpr int kNoScene = -1;

struct StoryScene {
    SceneKind Kind = SceneKind::kLabelled;
    std::string Label;  // UTF-8, as written after the colon; empty for an automatic split
    int OpeningLine = 0;
    // The first characters of the scene's first text item, UTF-8; empty when it has none.
    std::string FirstText;
    bool Start = false;   // the player begins here
    bool Ending = false;  // the story ends here (#END)
    bool Unreachable = false;
    bool LabelDefinedTwice = false;
    // Set by a neighbourhood: the scene leads on to scenes left out of the map.
    bool LeadsBeyond = false;
};

struct StoryEdge {
    int From = 0;
    int To = kNoScene;  // index in Scenes, or kNoScene when the label names none
    EdgeKind Kind = EdgeKind::kJump;
    std::string Text;         // shown on the edge; empty for none
    std::string TargetLabel;  // the label as the command wrote it
    int Line = 0;             // the source line of the command
};

// The scenes of a scenario in source order and every way between them.
struct StoryGraph {
    std::vector<StoryScene> Scenes;
    std::vector<StoryEdge> Edges;
};

// What a scene is called on the map: its label, or "(自動分割)".
std::string SceneName(const StoryScene& scene);

// The scene a label names, as a jump finds it: letters compared without
// regard to case, and of several scenes with the label the last one.
// kNoScene when none bears it.
int FindScene(const StoryGraph& graph, std::string_view label);

// The distinct scenes with an edge into (or out of) the scene, in scene order.
std::vector<int> ScenesLeadingTo(const StoryGraph& graph, int scene);
std::vector<int> ScenesLeadingFrom(const StoryGraph& graph, int scene);

}  // namespace kora::storymap
