#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "tools/common/result.h"
#include "tools/pilrc/lexer.h"
#include "tools/pilrc/script_reader.h"

namespace kora::pilrc {

struct Rectangle {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The state the statement readers share: the token stream, the options,
// the host, the active translations and the "previous rectangle" that the
// PREV... keywords refer to.
class Parser {
  public:
    Parser(std::string_view script, const ScriptOptions& options, ScriptHost& host)
        : lexer_(script), options_(options), host_(host) {}

    const Token& Peek() { return lexer_.Peek(); }
    Token Next() { return lexer_.Next(); }

    // True when the next token is the keyword `word` (in any case).
    bool PeekKeyword(std::string_view word);
    // Consumes the next token if it is the keyword `word`.
    bool AcceptKeyword(std::string_view word);
    tools::Status ExpectKeyword(std::string_view word);
    bool PeekPunctuation(char c);
    tools::Status ExpectPunctuation(char c);
    bool PeekString() { return Peek().kind == TokenKind::kString; }

    // One string: a literal, translated if a TRANSLATION matches it, joined
    // with the literals that follow a '+' or a backslash.
    tools::Result<std::string> ReadString();
    // A single literal after translation, without joining.
    tools::Result<std::string> ReadLiteral();
    tools::Result<int32_t> ReadExpression();
    tools::Result<uint16_t> ReadId();

    tools::Error ErrorAt(const Token& token, std::string message);
    // "expected X, found Y", or the lexer's own message for an invalid token.
    tools::Error Unexpected(const Token& token, std::string_view expected);

    void AddTranslation(std::string original, std::string translation) {
        translations_[std::move(original)] = std::move(translation);
    }
    bool LanguageIsActive(std::string_view language) const;

    const ScriptOptions& Options() const { return options_; }
    ScriptHost& Host() { return host_; }

    Rectangle& PreviousRectangle() { return previous_; }

    // Emits a resource after checking the size Palm OS allows.
    tools::Status AddResource(Resource resource, int line);
    // Records an ID for resource kinds where a repeat is an error.
    bool ClaimId(std::string_view type, uint16_t id) {
        return claimed_.insert({std::string(type), id}).second;
    }

  private:
    tools::Result<int32_t> ReadLeftToRight();
    tools::Result<int32_t> ReadTerm();

    static constexpr int kMaxNesting = 200;
    int nesting_ = 0;
    Lexer lexer_;
    const ScriptOptions& options_;
    ScriptHost& host_;
    std::map<std::string, std::string> translations_;
    std::set<std::pair<std::string, uint16_t>> claimed_;
    Rectangle previous_;
};

// Statement readers; each is called with the statement keyword consumed.
tools::Status ReadFormStatement(Parser& parser, int line);
tools::Status ReadAlertStatement(Parser& parser, int line);
tools::Status ReadVersionStatement(Parser& parser, int line);
tools::Status ReadStringTableStatement(Parser& parser, int line);
tools::Status ReadTranslationStatement(Parser& parser, int line);
enum class BitmapDepth { k8Bit, k16Bit };
tools::Status ReadBitmapStatement(Parser& parser, int line, BitmapDepth depth);
enum class IconSize { kLarge, kSmall };
tools::Status ReadIconFamilyStatement(Parser& parser, int line, IconSize size);

}  // namespace kora::pilrc
