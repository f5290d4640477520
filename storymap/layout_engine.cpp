#include "graphviz_render.h"

namespace kora::storymap {

const char* EngineName(LayoutEngine engine) {
    return engine == LayoutEngine::kSfdp ? "sfdp" : "dot";
}

// dot draws 200 scenes in under a second and 400 in about five, but a
// 1,900-scene story takes minutes; sfdp places that one in under two seconds.
LayoutEngine EngineForSceneCount(size_t scenes) {
    return scenes > kLargestRankedMap ? LayoutEngine::kSfdp : LayoutEngine::kDot;
}

}  // namespace kora::storymap
