// Arbitrary bytes on the server's input: read as framed messages, each body
// handled. The first byte chooses whether the rest is one framed stream or a
// session of bodies (initialize, open and then the input as messages), so
// that both the framing and the requests on an open story are reached.
// Every request must be answered exactly once, malformed or not.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "lsp/language_server.h"
#include "lsp/message_framing.h"

namespace {

using kora::lsp::LanguageServer;
using nlohmann::json;

const char kStory[] =
    "#DEFINE 名前 ミナ\n:はじめ\n[名前]は丘にいた。\n#JUMP 丘\n:丘\n#CHOICE2 問 a b はじめ 海\n"
    "＃END\n#JUMPP 丘\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    int answers = 0;
    LanguageServer server([&](const json& message) {
        if (message.contains("id")) ++answers;
        // Every message must be writable.
        (void)message.dump(-1, ' ', false, json::error_handler_t::replace);
    });
    const auto now = LanguageServer::Clock::now();
    if (data[0] & 1) {
        std::istringstream in(input);
        kora::lsp::MessageReader reader(in);
        for (int i = 0; i < 64; ++i) {
            kora::lsp::Frame frame = reader.Next();
            if (frame.What == kora::lsp::Frame::Kind::kEnd) break;
            if (frame.What == kora::lsp::Frame::Kind::kMessage)
                server.HandleBody(frame.Body, now);
            else
                server.ReportMalformedFrame(frame.Problem);
        }
    } else {
        server.HandleBody(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{}})", now);
        server.Handle(
            json{{"jsonrpc", "2.0"},
                 {"method", "textDocument/didOpen"},
                 {"params",
                  {{"textDocument",
                    {{"uri", "file:///fuzz/story.txt"}, {"version", 1}, {"text", kStory}}}}}},
            now);
        // Each line of the input is one body: requests, changes, anything.
        std::istringstream lines(input);
        int requests = 1;
        for (std::string line; std::getline(lines, line);) {
            const json parsed = json::parse(line, nullptr, false);
            if (parsed.is_object() && parsed.contains("id") && parsed.contains("method"))
                ++requests;
            server.HandleBody(line, now);
        }
        server.PublishDue(now + LanguageServer::kDebounce);
        if (answers < requests) std::abort();  // a request went unanswered
    }
    return 0;
}
