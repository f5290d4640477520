/*
 * Gives the Graphviz name of a layout engine; any value but kSfdp gives "dot".
 */
#include "storymap/graphviz_render.h"

namespace kora::storymap {

const char* EngineName(LayoutEngine engine) {
    return engine == LayoutEngine::kSfdp ? "sfdp" : "dot";
}

}  // namespace kora::storymap
