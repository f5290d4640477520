/*
 * Reads the VERSION, STRINGTABLE and TRANSLATION statements. VERSION and STRINGTABLE build their
 * resource bytes with a ByteWriter and pass them to Parser::AddResource. TRANSLATION only stores
 * string pairs in the parser; ReadLiteral applies them afterwards, so a block affects only the
 * strings read after it.
 */
#include <string>
#include <vector>

#include "tools/common/byte_writer.h"
#include "tools/pilrc/parser.h"

namespace kora::pilrc {

tools::Status ReadVersionStatement(Parser& parser, int line) {
    // The ID is optional and defaults to 1; a repeated one replaces the
    // earlier version.
    uint16_t id = 1;
    // The ID keyword is optional. A number is read only when the next token is not already the
    // version string.
    parser.AcceptKeyword("ID");
    if (!parser.PeekString()) {
        auto value = parser.ReadId();
        if (!value.IsOk()) return value.GetError();
        id = value.Value();
    }
    auto text = parser.ReadString();
    if (!text.IsOk()) return text.GetError();
    tools::ByteWriter out;
    out.AppendCString(text.Value());
    return parser.AddResource({"tver", id, out.Take()}, line);
}

tools::Status ReadStringTableStatement(Parser& parser, int line) {
    parser.AcceptKeyword("ID");
    auto id = parser.ReadId();
    if (!id.IsOk()) return id.GetError();
    // A repeated string table ID is an error, unlike VERSION, which claims no ID.
    if (!parser.ClaimId("tSTL", id.Value())) {
        return tools::Error{"string table " + std::to_string(id.Value()) + " is defined twice",
                            line};
    }
    auto prefix = parser.ReadString();
    if (!prefix.IsOk()) return prefix.GetError();

    // A scene's table is one line of hundreds of items; the count word is
    // patched in once they are all read.
    tools::ByteWriter out;
    out.AppendCString(prefix.Value());
    // The layout is the prefix string, a 16-bit count, and then each item string; the count is
    // written as 0 for now and patched later.
    const size_t count_offset = out.Size();
    out.AppendU16(0);
    size_t count = 0;
    // Items run until the first token that is not a string.
    while (parser.PeekString()) {
        auto item = parser.ReadString();
        if (!item.IsOk()) return item.GetError();
        out.AppendCString(item.Value());
        ++count;
    }
    // The count is checked before it is narrowed into the 16-bit word.
    if (count > 0xFFFF) {
        return tools::Error{"string table " + std::to_string(id.Value()) + " has " +
                                std::to_string(count) + " strings; at most 65535 fit",
                            line};
    }
    out.PutU16At(count_offset, static_cast<uint32_t>(count));
    return parser.AddResource({"tSTL", id.Value(), out.Take()}, line);
}

namespace {

// Literals inside a TRANSLATION block are taken as written, never translated.
tools::Result<std::string> ReadUntranslatedLiteral(Parser& parser) {
    if (!parser.PeekString()) return parser.Unexpected(parser.Peek(), "a string");
    return parser.Next().text;
}

}  // namespace

tools::Status ReadTranslationStatement(Parser& parser, int line) {
    (void)line;
    auto language = ReadUntranslatedLiteral(parser);
    if (!language.IsOk()) return language.GetError();
    // Whether the language is active is decided before the block is read. An inactive block is
    // still parsed, so its syntax errors are reported.
    const bool active = parser.LanguageIsActive(language.Value());
    if (tools::Status begin = parser.ExpectKeyword("BEGIN"); !begin.IsOk()) return begin;
    std::vector<std::pair<std::string, std::string>> pairs;
    // Pairs are gathered first, so a syntax error inside the block adds none of the block's pairs.
    while (!parser.AcceptKeyword("END")) {
        auto original = ReadUntranslatedLiteral(parser);
        if (!original.IsOk()) return original.GetError();
        if (tools::Status equals = parser.ExpectPunctuation('='); !equals.IsOk()) return equals;
        auto translation = ReadUntranslatedLiteral(parser);
        if (!translation.IsOk()) return translation.GetError();
        pairs.emplace_back(std::move(original.Value()), std::move(translation.Value()));
    }
    if (active) {
        for (auto& [original, translation] : pairs) {
            // A later pair with the same original replaces the earlier one.
            parser.AddTranslation(std::move(original), std::move(translation));
        }
    }
    return tools::Status::Ok();
}

}  // namespace kora::pilrc
