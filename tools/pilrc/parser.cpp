/*
 * Implements the Parser's token helpers, its expression evaluator and the statement loop of
 * ReadScript. ReadScript builds one Parser over the script and peeks each statement keyword,
 * compared in any case. It passes the parser, with the keyword consumed, to the matching statement
 * reader, and the first failing Status ends the run. Numbers are read by ReadExpression, which
 * calls ReadLeftToRight, which calls ReadTerm; ReadTerm recurses into ReadExpression for
 * parentheses, and nesting_ bounds that recursion. Every error carries the line of the token it
 * concerns.
 */
#include "tools/pilrc/parser.h"

namespace kora::pilrc {

namespace {

// Names a token for the "found ..." part of an error message; an invalid token is shown by its
// text alone.
std::string Describe(const Token& token) {
    switch (token.kind) {
        case TokenKind::kEnd:
            return "the end of the script";
        case TokenKind::kIdentifier:
            return "'" + token.text + "'";
        case TokenKind::kNumber:
            return "the number " + std::to_string(token.number);
        case TokenKind::kString:
            return "a string";
        case TokenKind::kPunctuation:
            return "'" + token.text + "'";
        case TokenKind::kInvalid:
            return token.text;
    }
    // Reached only if the token kind holds a value outside the enumeration.
    return "?";
}

// Arithmetic wraps like the 32-bit integers of the resource compiler's
// origins instead of overflowing.
int32_t Wrap(int64_t value) {
    // The value is reduced modulo 2^32 and then read as signed. For example, 2147483647 + 1 =
    // 2147483648 becomes 0x80000000, which reads as -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

}  // namespace

bool Parser::PeekKeyword(std::string_view word) {
    const Token& token = Peek();
    return token.kind == TokenKind::kIdentifier && EqualsIgnoringCase(token.text, word);
}

bool Parser::AcceptKeyword(std::string_view word) {
    if (!PeekKeyword(word)) return false;
    Next();
    return true;
}

tools::Status Parser::ExpectKeyword(std::string_view word) {
    if (AcceptKeyword(word)) return tools::Status::Ok();
    return Unexpected(Peek(), word);
}

bool Parser::PeekPunctuation(char c) {
    const Token& token = Peek();
    // Only the first character of the token text is compared.
    return token.kind == TokenKind::kPunctuation && token.text[0] == c;
}

tools::Status Parser::ExpectPunctuation(char c) {
    if (PeekPunctuation(c)) {
        Next();
        return tools::Status::Ok();
    }
    return Unexpected(Peek(), std::string("'") + c + "'");
}

tools::Error Parser::ErrorAt(const Token& token, std::string message) {
    return tools::Error{std::move(message), token.line};
}

tools::Error Parser::Unexpected(const Token& token, std::string_view expected) {
    // An invalid token's text replaces the whole "expected ..., found ..." message.
    if (token.kind == TokenKind::kInvalid) return ErrorAt(token, token.text);
    return ErrorAt(token, "expected " + std::string(expected) + ", found " + Describe(token));
}

bool Parser::LanguageIsActive(std::string_view language) const {
    for (const std::string& active : options_.languages) {
        if (EqualsIgnoringCase(active, language)) return true;
    }
    return false;
}

tools::Result<std::string> Parser::ReadLiteral() {
    if (!PeekString()) return Unexpected(Peek(), "a string");
    Token token = Next();
    // The lookup is an exact, case-sensitive match on the literal's whole text, and it is skipped
    // while no translation has been added.
    if (!translations_.empty()) {
        auto found = translations_.find(token.text);
        if (found != translations_.end()) return found->second;
    }
    return std::move(token.text);
}

tools::Result<std::string> Parser::ReadString() {
    auto text = ReadLiteral();
    if (!text.IsOk()) return text;
    // Each joined literal is translated on its own before joining, so "A" + "B" can become
    // translation(A) followed by B.
    while (PeekPunctuation('+') || PeekPunctuation('\\')) {
        Next();
        auto more = ReadLiteral();
        if (!more.IsOk()) return more;
        text.Value() += more.Value();
    }
    return text;
}

// Expressions are evaluated strictly from left to right, without operator
// precedence, and a leading minus negates all that follows it: 10+2*3 is 36
// and -3+20 is -23. Scripts written for the original compiler rely on this.
tools::Result<int32_t> Parser::ReadExpression() {
    bool negate = false;
    // Each leading minus flips the sign, so --5 reads as 5.
    while (PeekPunctuation('-')) {
        Next();
        negate = !negate;
    }
    auto rest = ReadLeftToRight();
    // Negation is done in 64 bits and wrapped, so -(-2147483648) stays -2147483648.
    if (!rest.IsOk() || !negate) return rest;
    return Wrap(-static_cast<int64_t>(rest.Value()));
}

tools::Result<int32_t> Parser::ReadLeftToRight() {
    auto value = ReadTerm();
    if (!value.IsOk()) return value;
    int32_t result = value.Value();
    for (;;) {
        char operation = 0;
        // The four operators are distinct characters, so at most one of them matches.
        for (char c : {'+', '-', '*', '/'}) {
            if (PeekPunctuation(c)) operation = c;
        }
        if (operation == 0) break;
        // The operator token is kept so that a division by zero is reported on its line.
        const Token operator_token = Next();
        auto operand = ReadTerm();
        if (!operand.IsOk()) return operand;
        // Operands are widened before each operation, so the exact result is then wrapped. For
        // example, 65536*65536 = 4294967296 wraps to 0, and -2147483648 / -1 wraps to -2147483648
        // instead of trapping.
        const int64_t left = result;
        const int64_t right = operand.Value();
        switch (operation) {
            case '+':
                result = Wrap(left + right);
                break;
            case '-':
                result = Wrap(left - right);
                break;
            case '*':
                result = Wrap(left * right);
                break;
            case '/':
                if (right == 0) return ErrorAt(operator_token, "division by zero");
                // Integer division truncates toward zero: 7/-2 is -3.
                result = Wrap(left / right);
                break;
        }
    }
    return result;
}

tools::Result<int32_t> Parser::ReadTerm() {
    const Token& token = Peek();
    if (token.kind == TokenKind::kNumber) {
        // The lexer's number is wrapped to 32 bits like any other result.
        return Wrap(static_cast<int64_t>(Next().number));
    }
    if (PeekPunctuation('(')) {
        // The opening parenthesis is kept so that the nesting error points at its line.
        const Token open = Next();
        // Bounded so that a hostile script cannot exhaust the stack.
        if (nesting_ >= kMaxNesting) return ErrorAt(open, "parentheses nested too deeply");
        // nesting_ counts the parentheses currently open. It is decremented before the inner
        // result is checked, so it stays balanced when an error unwinds.
        ++nesting_;
        auto inner = ReadExpression();
        --nesting_;
        if (!inner.IsOk()) return inner;
        if (tools::Status closed = ExpectPunctuation(')'); !closed.IsOk()) {
            return closed.GetError();
        }
        return inner;
    }
    if (token.kind == TokenKind::kIdentifier) {
        const Rectangle& r = previous_;
        // The PREV names read previous_. Right and bottom are summed in 64 bits before wrapping;
        // for example, left 150 and width 10 give PREVRIGHT 160.
        const std::pair<const char*, int64_t> previous_values[] = {
            {"PREVLEFT", r.left},
            {"PREVTOP", r.top},
            {"PREVWIDTH", r.width},
            {"PREVHEIGHT", r.height},
            {"PREVRIGHT", static_cast<int64_t>(r.left) + r.width},
            {"PREVBOTTOM", static_cast<int64_t>(r.top) + r.height},
        };
        for (const auto& [name, value] : previous_values) {
            if (EqualsIgnoringCase(token.text, name)) {
                Next();
                return Wrap(value);
            }
        }
        // Any other identifier inside a number is an error, not a zero.
        return ErrorAt(token, "unknown symbol '" + token.text + "' in a number");
    }
    return Unexpected(token, "a number");
}

tools::Result<uint16_t> Parser::ReadId() {
    auto value = ReadExpression();
    if (!value.IsOk()) return value.GetError();
    // Only the low 16 bits are kept: -1 becomes 65535, and 65536 becomes 0.
    return static_cast<uint16_t>(static_cast<uint32_t>(value.Value()));
}

tools::Status Parser::AddResource(Resource resource, int line) {
    // The size is checked before the host sees the resource, so an oversized resource is never
    // handed on.
    if (resource.data.size() > kMaxResourceSize) {
        return tools::Error{"resource " + ResourceFileName(resource.type, resource.id) + " (" +
                                resource.type + " #" + std::to_string(resource.id) + ") is " +
                                std::to_string(resource.data.size()) +
                                " bytes; a Palm OS resource holds at most " +
                                std::to_string(kMaxResourceSize),
                            line};
    }
    return host_.AddResource(std::move(resource), line);
}

tools::Status ReadScript(std::string_view script, const ScriptOptions& options, ScriptHost& host) {
    Parser parser(script, options, host);
    for (;;) {
        const Token& token = parser.Peek();
        // The end token means success, so an empty script gives Ok and no resources.
        if (token.kind == TokenKind::kEnd) return tools::Status::Ok();
        // Every statement has to start with an identifier keyword.
        if (token.kind != TokenKind::kIdentifier) return parser.Unexpected(token, "a statement");
        const Token keyword = parser.Next();
        const int line = keyword.line;
        const std::string& word = keyword.text;
        tools::Status status;
        if (EqualsIgnoringCase(word, "FORM")) {
            status = ReadFormStatement(parser, line);
        } else if (EqualsIgnoringCase(word, "ALERT")) {
            status = ReadAlertStatement(parser, line);
        } else if (EqualsIgnoringCase(word, "VERSION")) {
            status = ReadVersionStatement(parser, line);
        } else if (EqualsIgnoringCase(word, "STRINGTABLE")) {
            status = ReadStringTableStatement(parser, line);
        } else if (EqualsIgnoringCase(word, "TRANSLATION")) {
            status = ReadTranslationStatement(parser, line);
        } else if (EqualsIgnoringCase(word, "BITMAPCOLOR")) {
            status = ReadBitmapStatement(parser, line, BitmapDepth::k8Bit);
        } else if (EqualsIgnoringCase(word, "BITMAPCOLOR16K")) {
            status = ReadBitmapStatement(parser, line, BitmapDepth::k16Bit);
        } else if (EqualsIgnoringCase(word, "ICONFAMILY")) {
            status = ReadIconFamilyStatement(parser, line, IconSize::kLarge);
        } else if (EqualsIgnoringCase(word, "SMALLICONFAMILY")) {
            status = ReadIconFamilyStatement(parser, line, IconSize::kSmall);
        } else {
            // An unknown keyword stops the run at the keyword's line.
            return parser.ErrorAt(keyword, "unknown or unsupported statement '" + word + "'");
        }
        if (!status.IsOk()) return status;
    }
}

}  // namespace kora::pilrc
