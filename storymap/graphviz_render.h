#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kora::storymap {

enum class MapFormat { kSvg, kPng };

// The Graphviz layout engines the map uses: dot draws the story top to
// bottom in ranks; sfdp places very large stories by force, much faster.
enum class LayoutEngine { kDot, kSfdp };

const char* EngineName(LayoutEngine engine);

// The picture, or why there is none. Tests as true when there is one.
struct RenderedMap {
    bool ok = false;
    std::string bytes;
    std::string failure;  // Graphviz's own messages, for the person
    explicit operator bool() const { return ok; }
};

// Lays the DOT graph out with the engine and renders it, all inside this
// process through Graphviz's libraries. Graphviz keeps global state, so
// renders from several threads wait for each other.
RenderedMap RenderMap(std::string_view dot, LayoutEngine engine, MapFormat format);

}  // namespace kora::storymap
