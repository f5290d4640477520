/*
 * Turns script bytes into identifier, number, string and punctuation tokens, reporting each
 * failure as an invalid token. Peek scans one token ahead and keeps it until Next hands it over,
 * so each token is scanned only once. Scan skips blanks and both comment forms, then dispatches on
 * the first byte. line_ advances only on newline bytes, so CR LF counts as one line. String bodies
 * are decoded by DecodeStringBody, which works byte by byte.
 */
#include "tools/pilrc/lexer.h"

namespace kora::pilrc {

namespace {

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v' || IsLineEnd(c);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsIdentifierStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '#';
}

bool IsIdentifierPart(char c) {
    return IsIdentifierStart(c) || IsDigit(c);
}

char ToUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

Token Invalid(int line, std::string message) {
    Token token;
    token.kind = TokenKind::kInvalid;
    token.text = std::move(message);
    token.line = line;
    return token;
}

// The value of the escape that starts at body[i] (just after the backslash),
// appended to `out`; returns the position after the escape.
size_t DecodeEscape(std::string_view body, size_t i, std::string& out) {
    // Named escapes set value and reach the single push after the switch; the other cases push
    // their own bytes and return early.
    const char c = body[i];
    unsigned value = 0;
    switch (c) {
        case 'a':
            value = 0x07;
            break;
        case 'b':
            value = 0x08;
            break;
        case 'f':
            value = 0x0C;
            break;
        case 'n':
            value = 0x0A;
            break;
        case 'r':
            value = 0x0D;
            break;
        case 't':
            value = 0x09;
            break;
        case 'v':
            value = 0x0B;
            break;
        case 'e':
            value = 0x1B;
            break;
        case 'z':
            value = 0x1A;
            break;
        // \_ stands for no byte at all; only the underscore is consumed.
        case '_':
            return i + 1;
        case 'x':
        case 'X': {
            ++i;
            // Digits are taken only while the value still fits a byte, so
            // "\x41B" is "A" followed by "B".
            while (i < body.size() && HexValue(body[i]) >= 0 &&
                   value * 16 + static_cast<unsigned>(HexValue(body[i])) < 256) {
                value = value * 16 + static_cast<unsigned>(HexValue(body[i]));
                ++i;
            }
            // A value of zero adds no byte, so "\x00" and a bare "\x" with no digits both vanish
            // from the string.
            if (value != 0) out.push_back(static_cast<char>(value));
            return i;
        }
        default:
            // Up to three octal digits are read and kept to the low eight bits. For example,
            // "\101" gives 1*64 + 0*8 + 1 = 65, the letter A, while "\0" adds nothing.
            if (IsOctalDigit(c)) {
                int digits = 0;
                while (digits < 3 && i < body.size() && IsOctalDigit(body[i])) {
                    value = value * 8 + static_cast<unsigned>(body[i] - '0');
                    ++i;
                    ++digits;
                }
                value &= 0xFF;
                if (value != 0) out.push_back(static_cast<char>(value));
                return i;
            }
            // Any other escaped byte stands for itself, so "\\" is one backslash and "\"" is one
            // quote.
            out.push_back(c);
            return i + 1;
    }
    out.push_back(static_cast<char>(value));
    return i + 1;
}

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ToUpper(a[i]) != ToUpper(b[i])) return false;
    }
    return true;
}

std::string DecodeStringBody(std::string_view body) {
    std::string out;
    out.reserve(body.size());
    size_t i = 0;
    while (i < body.size()) {
        // A backslash as the last byte has nothing to escape and is kept as written.
        if (body[i] == '\\' && i + 1 < body.size()) {
            i = DecodeEscape(body, i + 1, out);
        } else {
            out.push_back(body[i]);
            ++i;
        }
    }
    return out;
}

const Token& Lexer::Peek() {
    if (!peeked_) {
        lookahead_ = Scan();
        peeked_ = true;
    }
    return lookahead_;
}

Token Lexer::Next() {
    if (peeked_) {
        peeked_ = false;
        // lookahead_ is moved out, and peeked_ is cleared so that the next Peek scans afresh
        // instead of returning the moved-from token.
        return std::move(lookahead_);
    }
    return Scan();
}

bool Lexer::SkipBlanksAndComments(Token& failure) {
    while (position_ < source_.size()) {
        const char c = source_[position_];
        // Only LF counts a line; the CR of CR LF is skipped as a blank.
        if (c == '\n') {
            ++line_;
            ++position_;
        } else if (IsBlank(c)) {
            ++position_;
        } else if (c == '/' && position_ + 1 < source_.size() && source_[position_ + 1] == '/') {
            while (position_ < source_.size() && source_[position_] != '\n') ++position_;
        } else if (c == '/' && position_ + 1 < source_.size() && source_[position_ + 1] == '*') {
            const int start_line = line_;
            position_ += 2;
            for (;;) {
                if (position_ + 1 >= source_.size()) {
                    failure = Invalid(start_line, "comment opened with /* is never closed");
                    position_ = source_.size();
                    return false;
                }
                if (source_[position_] == '*' && source_[position_ + 1] == '/') {
                    position_ += 2;
                    break;
                }
                if (source_[position_] == '\n') ++line_;
                ++position_;
            }
        } else {
            break;
        }
    }
    return true;
}

Token Lexer::Scan() {
    Token failure;
    if (!SkipBlanksAndComments(failure)) return failure;
    Token token;
    token.line = line_;
    // At the end of the source the default token, of kind kEnd, is returned, and it is returned
    // again on every later call.
    if (position_ >= source_.size()) return token;

    const char c = source_[position_];
    if (c == '"') return ScanString();
    if (c == '\'') return ScanCharacterConstant();
    if (IsDigit(c)) return ScanNumber();
    if (IsIdentifierStart(c)) {
        const size_t start = position_;
        while (position_ < source_.size() && IsIdentifierPart(source_[position_])) ++position_;
        token.kind = TokenKind::kIdentifier;
        token.text = std::string(source_.substr(start, position_ - start));
        return token;
    }
    switch (c) {
        case '(':
        case ')':
        case '+':
        case '-':
        case '*':
        case '/':
        case '=':
        case ',':
        case '\\':
            ++position_;
            token.kind = TokenKind::kPunctuation;
            token.text = std::string(1, c);
            return token;
        default:
            break;
    }
    // An unknown byte is consumed, so the next scan starts after it. It is reported as two
    // upper-case hex digits.
    char hex[8];
    static const char kDigits[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    hex[0] = '0';
    hex[1] = 'x';
    hex[2] = kDigits[byte >> 4];
    hex[3] = kDigits[byte & 0xF];
    hex[4] = '\0';
    ++position_;
    return Invalid(line_, std::string("unexpected byte ") + hex + " outside a string");
}

Token Lexer::ScanString() {
    const int line = line_;
    // The token's line is that of the opening quote; start points just after the quote.
    const size_t start = ++position_;
    while (position_ < source_.size()) {
        const char c = source_[position_];
        if (IsLineEnd(c)) break;
        if (c == '"') {
            Token token;
            token.kind = TokenKind::kString;
            token.line = line;
            token.text = DecodeStringBody(source_.substr(start, position_ - start));
            ++position_;
            return token;
        }
        // The byte after a backslash never ends the string, even a quote.
        if (c == '\\' && position_ + 1 < source_.size() && !IsLineEnd(source_[position_ + 1])) {
            position_ += 2;
        } else {
            ++position_;
        }
    }
    // Position is left on the line end or at the end of the source, so the next scan resumes on
    // the following line.
    return Invalid(line, "string is not closed on its line");
}

Token Lexer::ScanNumber() {
    Token token;
    token.kind = TokenKind::kNumber;
    token.line = line_;
    uint32_t value = 0;
    // Only a 0x or 0X prefix selects hex; a leading zero otherwise stays decimal, so 010 is ten.
    if (source_[position_] == '0' && position_ + 1 < source_.size() &&
        (source_[position_ + 1] == 'x' || source_[position_ + 1] == 'X')) {
        position_ += 2;
        while (position_ < source_.size() && HexValue(source_[position_]) >= 0) {
            value = value * 16 + static_cast<uint32_t>(HexValue(source_[position_]));
            ++position_;
        }
    } else {
        while (position_ < source_.size() && IsDigit(source_[position_])) {
            value = value * 10 + static_cast<uint32_t>(source_[position_] - '0');
            ++position_;
        }
    }
    // A letter, digit, underscore or # stuck to the number, as in 12ab or 0xG, makes it malformed,
    // while "0x" alone yields zero.
    if (position_ < source_.size() && IsIdentifierPart(source_[position_])) {
        return Invalid(line_, "malformed number");
    }
    token.number = value;
    return token;
}

Token Lexer::ScanCharacterConstant() {
    Token token;
    token.kind = TokenKind::kNumber;
    token.line = line_;
    uint32_t value = 0;
    ++position_;
    while (position_ < source_.size() && source_[position_] != '\'') {
        if (IsLineEnd(source_[position_]))
            return Invalid(line_, "character constant is not closed");
        // Each byte is shifted in from the right, so 'ab' is 0x6162. No escapes are decoded here,
        // and an empty constant is zero.
        value = (value << 8) | static_cast<unsigned char>(source_[position_]);
        ++position_;
    }
    if (position_ >= source_.size()) return Invalid(line_, "character constant is not closed");
    ++position_;
    token.number = value;
    return token;
}

}  // namespace kora::pilrc
