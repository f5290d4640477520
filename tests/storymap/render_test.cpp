// Layout and rendering through Graphviz's libraries: the SVG is well-formed
// XML with one node element per scene, set in the map's font; PNG is PNG;
// a graph Graphviz cannot read is a failure with its reason.
#include <expat.h>
#include <gtest/gtest.h>

#include <map>

#include "storymap/dot_writer.h"
#include "storymap/graphviz_render.h"
#include "tests/storymap/story_fixture.h"

using namespace kora::storymap;
using kora::storymap::fixture::SmallStory;

namespace {

// Filled by StartElement while expat parses. well_formed is set only after the whole document has
// been fed through.
struct SvgCount {
    bool well_formed = false;
    std::vector<std::string> node_ids;  // ids of <g class="node">
    std::map<std::string, int> fonts;   // font-family of every <text>
};

// Expat passes attributes as one flat array of name and value pairs that ends in a null pointer,
// so the loop steps by two. Reading the map with [] gives an empty string for an absent attribute,
// so a <text> without font-family is counted under the empty key.
void StartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& count = *static_cast<SvgCount*>(data);
    std::map<std::string, std::string> values;
    for (int i = 0; attributes[i] != nullptr; i += 2) values[attributes[i]] = attributes[i + 1];
    const std::string element = name;
    if (element == "g" && values["class"] == "node") count.node_ids.push_back(values["id"]);
    if (element == "text") ++count.fonts[values["font-family"]];
}

// Parses the whole string in one call with the final flag set, and the count is the handler's user
// data. The parser is freed before the count is returned.
SvgCount ParseSvg(const std::string& svg) {
    SvgCount count;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &count);
    XML_SetStartElementHandler(parser, StartElement);
    count.well_formed =
        XML_Parse(parser, svg.data(), static_cast<int>(svg.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return count;
}

}  // namespace

TEST(RenderMap, SvgHoldsOneNodeElementPerSceneInTheMapFont) {
    for (LayoutEngine engine : {LayoutEngine::kDot, LayoutEngine::kSfdp}) {
        const RenderedMap map = RenderMap(StoryMapDot(SmallStory()), engine, MapFormat::kSvg);
        ASSERT_TRUE(map) << map.failure;
        const SvgCount svg = ParseSvg(map.bytes);
        EXPECT_TRUE(svg.well_formed) << EngineName(engine);
        std::vector<std::string> scenes;
        for (const std::string& id : svg.node_ids) {
            // This is a prefix test: only node ids that start with "scene" are kept, in document
            // order.
            if (id.rfind("scene", 0) == 0) scenes.push_back(id);
        }
        EXPECT_EQ(scenes, (std::vector<std::string>{"scene0", "scene1", "scene2", "scene3",
                                                    "scene4", "scene5", "scene6", "scene7"}))
            << EngineName(engine);
        // A single key means every <text> shares one font-family, including any <text> with no
        // font-family at all.
        ASSERT_EQ(svg.fonts.size(), 1u) << EngineName(engine);
        EXPECT_EQ(svg.fonts.begin()->first, kMapFontName);
        EXPECT_NE(map.bytes.find("いい天気"), std::string::npos);
    }
}

TEST(RenderMap, PngIsAPicture) {
    const RenderedMap map =
        RenderMap(StoryMapDot(SmallStory()), LayoutEngine::kDot, MapFormat::kPng);
    ASSERT_TRUE(map) << map.failure;
    EXPECT_EQ(map.bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST(RenderMap, AGraphGraphvizCannotReadIsAFailureWithItsReason) {
    // The edge has no target, so the parse fails.
    const RenderedMap map = RenderMap("digraph { a -> ; }", LayoutEngine::kDot, MapFormat::kSvg);
    EXPECT_FALSE(map);
    EXPECT_TRUE(map.bytes.empty());
    // The failure must start with this prefix and carry Graphviz's own message after it.
    EXPECT_EQ(map.failure.rfind("Graphviz could not read the map: ", 0), 0u) << map.failure;
    EXPECT_NE(map.failure.find("syntax error"), std::string::npos) << map.failure;
    // A later render is not disturbed by the failed one.
    EXPECT_TRUE(RenderMap("digraph { a -> b; }", LayoutEngine::kDot, MapFormat::kSvg));
}
