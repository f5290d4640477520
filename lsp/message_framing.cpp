/*
 * Splits a byte stream into LSP messages. Next reads header lines up to the blank line, takes the
 * Content-Length from them, then reads exactly that many body bytes. A bad header block is
 * returned as a frame of its own, so the caller can keep reading. FramedMessage builds the
 * matching header for output.
 */
#include "lsp/message_framing.h"

#include <algorithm>
#include <cctype>

namespace kora::lsp {
namespace {

// A header line longer than this is not a header.
constexpr size_t kMaxHeaderLine = 4096;

// Reads one header line without its CR LF (a lone LF ends it too). False at
// the end of the stream before any byte; too_long when the line exceeded the
// limit (the rest of it is skipped).
bool ReadHeaderLine(std::istream& in, std::string& line, bool& too_long) {
    line.clear();
    too_long = false;
    bool any = false;
    // Bytes past the limit are still consumed, so the next read starts after this line's newline.
    for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
        any = true;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        if (line.size() < kMaxHeaderLine)
            line.push_back(static_cast<char>(c));
        else
            too_long = true;
    }
    // A last line without a newline still counts as read when it had any byte.
    return any;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

Frame MessageReader::Next() {
    std::string line;
    bool too_long = false;
    bool any_header = false;
    long long length = -1;
    std::string problem;
    while (true) {
        if (!ReadHeaderLine(in_, line, too_long)) {
            if (!any_header) return Frame{Frame::Kind::kEnd, {}, {}};
            return Frame{Frame::Kind::kMalformed, {}, "the stream ended inside a header"};
        }
        if (line.empty() && !too_long) {
            if (!any_header) continue;  // blank lines between messages
            break;
        }
        any_header = true;
        // After a problem the loop keeps reading to the blank line, so the whole header block is
        // consumed and the last problem seen is the one reported.
        if (too_long) {
            problem = "a header line is too long";
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            problem = "a header line has no colon";
            continue;
        }
        // Names are compared in lower case, so content-length and CONTENT-LENGTH both match; a
        // later Content-Length replaces an earlier one.
        if (Lower(line.substr(0, colon)) != "content-length") continue;
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        value.erase(value.find_last_not_of(" \t") + 1);
        // At most 12 digits keeps stoll in range, since 999999999999 fits a long long; the
        // surrounding spaces and tabs were trimmed, so " 42\t" reads as 42.
        if (value.empty() || value.size() > 12 ||
            !std::all_of(value.begin(), value.end(),
                         [](unsigned char c) { return std::isdigit(c); })) {
            problem = "Content-Length is not a number";
            continue;
        }
        length = std::stoll(value);
    }
    if (problem.empty() && length < 0) problem = "no Content-Length header";
    // The too-large body is skipped with ignore, so the next call to Next starts at the following
    // header.
    if (problem.empty() && static_cast<unsigned long long>(length) > kMaxBodyBytes) {
        in_.ignore(length);
        return Frame{Frame::Kind::kMalformed, {}, "the message is too large"};
    }
    if (!problem.empty()) return Frame{Frame::Kind::kMalformed, {}, problem};
    Frame frame{Frame::Kind::kMessage, std::string(static_cast<size_t>(length), '\0'), {}};
    in_.read(frame.Body.data(), length);
    if (in_.gcount() != length)
        return Frame{Frame::Kind::kMalformed, {}, "the stream ended inside a message"};
    return frame;
}

std::string FramedMessage(std::string_view body) {
    std::string framed = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    framed += body;
    return framed;
}

}  // namespace kora::lsp
