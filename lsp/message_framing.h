#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace kora::lsp {

// One message read from the stream: its body, the end of the stream, or a
// header that could not be read (the reader has already skipped past it, so
// reading goes on with the next message).
struct Frame {
    enum class Kind { kMessage, kEnd, kMalformed };
    Kind What = Kind::kEnd;
    std::string Body;
    std::string Problem;  // why a header was malformed
};

// The largest body accepted; a larger one is skipped as malformed.
inline constexpr size_t kMaxBodyBytes = size_t{512} << 20;

// Reads messages framed as "Content-Length: N\r\n...\r\n\r\n" followed by N
// bytes. Header names are read without regard to case; other headers
// (Content-Type) are ignored.
class MessageReader {
  public:
    explicit MessageReader(std::istream& in) : in_(in) {}
    Frame Next();

  private:
    std::istream& in_;
};

// The body with its Content-Length header.
std::string FramedMessage(std::string_view body);

}  // namespace kora::lsp
