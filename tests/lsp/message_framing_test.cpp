// Messages are read by their Content-Length; a header that cannot be read is
// skipped and reading goes on with the next message.

#include <gtest/gtest.h>

#include <sstream>

#include "lsp/message_framing.h"

namespace kora::lsp {
namespace {

using Kind = Frame::Kind;

// Reads bytes through MessageReader and checks how it splits them into frames. Each frame is
// either a message with its body, a malformed header carrying a non-empty Problem, or the end of
// input. After a malformed frame, reading goes on and the next good header is found. FramedMessage
// writes the header the reader expects, and the second test reads its output back. ReadAll stops
// at ten frames, so a reader that never reports the end still ends the test.
std::vector<Frame> ReadAll(const std::string& bytes) {
    std::istringstream in(bytes);
    MessageReader reader(in);
    std::vector<Frame> frames;
    for (int i = 0; i < 10; ++i) {
        frames.push_back(reader.Next());
        if (frames.back().What == Kind::kEnd) break;
    }
    return frames;
}

TEST(MessageFramingTest, ReadsMessagesAndSkipsBrokenHeaders) {
    struct Case {
        const char* name;
        std::string bytes;
        // The frames in order, each with its kind and its body. Bodies are empty for malformed
        // frames and for the end.
        std::vector<std::pair<Kind, std::string>> expected;
    };
    const Case cases[] = {
        {"two messages",
         "Content-Length: 2\r\n\r\n{}Content-Length: 4\r\n\r\nnull",
         {{Kind::kMessage, "{}"}, {Kind::kMessage, "null"}, {Kind::kEnd, ""}}},
        {"header name in any case, other headers ignored",
         "content-length:3\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n[1]",
         {{Kind::kMessage, "[1]"}, {Kind::kEnd, ""}}},
        {"lone LF line ends",
         "Content-Length: 2\n\n{}",
         {{Kind::kMessage, "{}"}, {Kind::kEnd, ""}}},
        {"no length, then a good message",
         "Content-Type: x\r\n\r\nContent-Length: 2\r\n\r\n{}",
         {{Kind::kMalformed, ""}, {Kind::kMessage, "{}"}, {Kind::kEnd, ""}}},
        {"length not a number",
         "Content-Length: -5\r\n\r\nContent-Length: 1\r\n\r\n1",
         {{Kind::kMalformed, ""}, {Kind::kMessage, "1"}, {Kind::kEnd, ""}}},
        {"line without colon", "garbage\r\n\r\n", {{Kind::kMalformed, ""}, {Kind::kEnd, ""}}},
        {"body cut short",
         "Content-Length: 10\r\n\r\nabc",
         {{Kind::kMalformed, ""}, {Kind::kEnd, ""}}},
        {"stream ends inside the header",
         "Content-Length: 10\r\n",
         {{Kind::kMalformed, ""}, {Kind::kEnd, ""}}},
        {"too large",
         "Content-Length: 999999999999\r\n\r\n",
         {{Kind::kMalformed, ""}, {Kind::kEnd, ""}}},
        {"empty", "", {{Kind::kEnd, ""}}},
    };
    // Each case must give exactly its listed frames, no more and no fewer.
    for (const Case& c : cases) {
        const std::vector<Frame> frames = ReadAll(c.bytes);
        ASSERT_EQ(frames.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].What, c.expected[i].first) << c.name << " #" << i;
            EXPECT_EQ(frames[i].Body, c.expected[i].second) << c.name << " #" << i;
            // Every malformed frame must say what went wrong.
            if (frames[i].What == Kind::kMalformed) {
                EXPECT_FALSE(frames[i].Problem.empty());
            }
        }
    }
}

TEST(MessageFramingTest, FramedMessageCountsBytes) {
    const std::string body = "{\"a\":\"丘\"}";
    // The length counts UTF-8 bytes, not characters: eight ASCII characters plus the three bytes
    // of 丘 make 11.
    EXPECT_EQ(FramedMessage(body), "Content-Length: 11\r\n\r\n" + body);
    // What FramedMessage writes, the reader reads back to the same body.
    const std::vector<Frame> frames = ReadAll(FramedMessage(body));
    EXPECT_EQ(frames.at(0).Body, body);
}

}  // namespace
}  // namespace kora::lsp
