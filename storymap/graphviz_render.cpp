#include "storymap/graphviz_render.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <mutex>

namespace kora::storymap {
namespace {

// Graphviz reports through a global function; a render collects what it
// says instead of letting it reach standard error.
std::string* collected_messages = nullptr;

int CollectMessage(char* message) {
    if (collected_messages != nullptr && message != nullptr) *collected_messages += message;
    return 0;
}

class MessageCollector {
  public:
    explicit MessageCollector(std::string& messages) {
        collected_messages = &messages;
        previous_ = agseterrf(CollectMessage);
        agreseterrors();
    }
    ~MessageCollector() {
        agseterrf(previous_);
        collected_messages = nullptr;
    }
    MessageCollector(const MessageCollector&) = delete;
    MessageCollector& operator=(const MessageCollector&) = delete;

  private:
    agusererrf previous_;
};

RenderedMap Failed(std::string why, const std::string& messages) {
    RenderedMap map;
    map.failure = std::move(why);
    if (!messages.empty()) map.failure += ": " + messages;
    while (!map.failure.empty() && map.failure.back() == '\n') map.failure.pop_back();
    return map;
}

// One Graphviz context for the whole program. Graphviz's text-measuring
// plugin caches the last font it used across contexts; freeing a context
// frees that cache's name, and the next context's first layout reads it
// after it is gone. A context that lives until the program ends avoids that.
GVC_t* SharedContext() {
    static GVC_t* const context = gvContext();
    return context;
}

}  // namespace

RenderedMap RenderMap(std::string_view dot, LayoutEngine engine, MapFormat format) {
    // Graphviz keeps global state: one render at a time, whichever thread asks.
    static std::mutex graphviz;
    const std::lock_guard<std::mutex> one_at_a_time(graphviz);
    std::string messages;
    MessageCollector collector(messages);

    GVC_t* context = SharedContext();
    if (context == nullptr) return Failed("Graphviz could not start", messages);
    const std::string text(dot);  // agmemread wants a terminated string
    Agraph_t* graph = agmemread(text.c_str());
    if (graph == nullptr) {
        return Failed("Graphviz could not read the map", messages);
    }

    RenderedMap map;
    if (gvLayout(context, graph, EngineName(engine)) != 0) {
        map = Failed(std::string("Graphviz layout ") + EngineName(engine) + " failed", messages);
    } else {
        char* data = nullptr;
        unsigned int length = 0;
        const char* renderer = format == MapFormat::kPng ? "png" : "svg";
        if (gvRenderData(context, graph, renderer, &data, &length) != 0 || data == nullptr) {
            map = Failed(std::string("Graphviz could not render ") + renderer, messages);
        } else {
            map.ok = true;
            map.bytes.assign(data, length);
        }
        if (data != nullptr) gvFreeRenderData(data);
        gvFreeLayout(context, graph);
    }
    agclose(graph);
    return map;
}

}  // namespace kora::storymap
