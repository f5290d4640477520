#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kora::pilrc {

enum class TokenKind {
    kEnd,
    kIdentifier,
    kNumber,
    kString,
    kPunctuation,
    // A lexing failure; the token's text holds the message.
    kInvalid,
};

struct Token {
    TokenKind kind = TokenKind::kEnd;
    // Identifier as written, decoded string bytes, the punctuation character,
    // or the message of an invalid token.
    std::string text;
    uint32_t number = 0;
    int line = 1;
};

// Splits a resource script held in memory into tokens. Lines may be of any
// length; CR LF and LF both end a line.
class Lexer {
  public:
    explicit Lexer(std::string_view source) : source_(source) {}

    const Token& Peek();
    Token Next();

  private:
    Token Scan();
    bool SkipBlanksAndComments(Token& failure);
    Token ScanString();
    Token ScanNumber();
    Token ScanCharacterConstant();

    std::string_view source_;
    size_t position_ = 0;
    int line_ = 1;
    bool peeked_ = false;
    Token lookahead_;
};

// The bytes a string literal stands for, read byte by byte: every 0x5C starts
// an escape, whatever byte comes before it. `body` is the text between the
// quotes with its escapes still in place.
std::string DecodeStringBody(std::string_view body);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace kora::pilrc
