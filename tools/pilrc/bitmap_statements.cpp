/*
 * Handles the bitmap and icon-family statements of a resource script. Each statement reads its
 * file names and trailing picture options through the Parser, loads every named BMP through the
 * host, encodes it with EncodeBitmap and passes the finished resource to parser.AddResource. A
 * bitmap statement yields one Tbmp at 8 or 16 bits. An icon family yields one tAIB whose members
 * are the given pictures at 1, 2, 4 and 8 bits, in slot order. Loading errors carry the file
 * name's line; encoding errors carry the statement's or slot's line unless the error already has
 * one.
 */
#include <map>
#include <vector>

#include "tools/pilrc/bitmap_encoder.h"
#include "tools/pilrc/bmp_reader.h"
#include "tools/pilrc/parser.h"

namespace kora::pilrc {

namespace {

// Holds only what the script's options can set; the depth comes from the statement, and both are
// copied into a BitmapOptions.
struct PictureOptions {
    Compression compression = Compression::kNone;
    Transparency transparency;
};

// Compares the last four characters without regard to case, so "X.BMP" passes and any name shorter
// than four characters fails.
bool HasBmpExtension(std::string_view name) {
    return name.size() >= 4 && EqualsIgnoringCase(name.substr(name.size() - 4), ".bmp");
}

// The line is taken before the expression is read, so an out-of-range value is reported where it
// starts; 256 gives "colour value 256 is not between 0 and 255".
tools::Result<uint8_t> ReadByteValue(Parser& parser, std::string_view what) {
    const int line = parser.Peek().line;
    auto value = parser.ReadExpression();
    if (!value.IsOk()) return value.GetError();
    if (value.Value() < 0 || value.Value() > 255) {
        return tools::Error{
            std::string(what) + " " + std::to_string(value.Value()) + " is not between 0 and 255",
            line};
    }
    return static_cast<uint8_t>(value.Value());
}

// Options may come in any order and may repeat; a later compression or transparency keyword
// replaces an earlier one. The loop returns at the first token that matches none of the keywords.
tools::Result<PictureOptions> ReadPictureOptions(Parser& parser) {
    PictureOptions options;
    for (;;) {
        if (parser.AcceptKeyword("COMPRESS") || parser.AcceptKeyword("AUTOCOMPRESS")) {
            options.compression = Compression::kIfSmaller;
        } else if (parser.AcceptKeyword("FORCECOMPRESS")) {
            options.compression = Compression::kAlways;
        } else if (parser.AcceptKeyword("NOCOMPRESS")) {
            options.compression = Compression::kNone;
        } else if (parser.PeekKeyword("COMPRESSRLE") || parser.PeekKeyword("COMPRESSPACKBITS")) {
            const Token keyword = parser.Next();
            parser.Host().Warn(keyword.line, keyword.text +
                                                 " is not supported; scanline compression is "
                                                 "used instead");
            options.compression = Compression::kIfSmaller;
        } else if (parser.AcceptKeyword("TRANSPARENT") || parser.AcceptKeyword("TRANSPARENCY")) {
            options.transparency.kind = Transparency::Kind::kColour;
            // Reads three expressions into red, green and blue in that order through pointers; the
            // first failure returns its error.
            for (uint8_t* channel :
                 {&options.transparency.colour.red, &options.transparency.colour.green,
                  &options.transparency.colour.blue}) {
                auto value = ReadByteValue(parser, "colour value");
                if (!value.IsOk()) return value.GetError();
                *channel = value.Value();
            }
        } else if (parser.AcceptKeyword("TRANSPARENTINDEX") ||
                   parser.AcceptKeyword("TRANSPARENCYINDEX")) {
            options.transparency.kind = Transparency::Kind::kIndex;
            auto value = ReadByteValue(parser, "colour index");
            if (!value.IsOk()) return value.GetError();
            options.transparency.index = value.Value();
        } else {
            return options;
        }
    }
}

// The extension is checked before any file is read. Read errors keep their message but take the
// given line; decode errors are prefixed with the display name.
tools::Result<RgbImage> LoadPicture(Parser& parser, std::string_view name, int line) {
    const std::string shown = parser.Host().DisplayName(name);
    if (!HasBmpExtension(name)) {
        return tools::Error{shown + ": only BMP pictures (.bmp) are supported", line};
    }
    auto file = parser.Host().ReadPictureFile(name);
    if (!file.IsOk()) return tools::Error{file.GetError().message, line};
    auto image = ReadBmp(file.Value());
    if (!image.IsOk()) return tools::Error{shown + ": " + image.GetError().message, line};
    return image;
}

// Keeps the error's own line when it has one, otherwise uses the given line; 0 means the error has
// no line.
tools::Status ToStatementError(const tools::Error& error, int line) {
    return tools::Error{error.message, error.line != 0 ? error.line : line};
}

}  // namespace

// The ID keyword before the id is optional. Options are parsed before the picture is loaded, so a
// script syntax error is reported even when the file is missing. Any depth other than k16Bit
// encodes at 8 bits.
tools::Status ReadBitmapStatement(Parser& parser, int line, BitmapDepth depth) {
    parser.AcceptKeyword("ID");
    auto id = parser.ReadId();
    if (!id.IsOk()) return id.GetError();
    const int name_line = parser.Peek().line;
    auto name = parser.ReadString();
    if (!name.IsOk()) return name.GetError();
    auto options = ReadPictureOptions(parser);
    if (!options.IsOk()) return options.GetError();

    auto image = LoadPicture(parser, name.Value(), name_line);
    if (!image.IsOk()) return image.GetError();
    BitmapOptions bitmap;
    bitmap.depth = depth == BitmapDepth::k16Bit ? 16 : 8;
    bitmap.compression = options.Value().compression;
    bitmap.transparency = options.Value().transparency;
    auto encoded = EncodeBitmap(image.Value(), bitmap);
    if (!encoded.IsOk()) {
        return ToStatementError(
            {parser.Host().DisplayName(name.Value()) + ": " + encoded.GetError().message}, line);
    }
    // Bitmap IDs are not checked for repeats: a later one replaces the file.
    return parser.AddResource({"Tbmp", id.Value(), SingleBitmapResource(encoded.Value())}, line);
}

// Reads up to four file names, one per depth slot, then the options. An empty name skips its slot
// but keeps later slots at their own depths, so "a.bmp" "" "c.bmp" gives 1- and 4-bit members.
tools::Status ReadIconFamilyStatement(Parser& parser, int line, IconSize size) {
    // The slots hold 1-, 2-, 4- and 8-bit versions of the icon.
    static constexpr int kSlotDepths[] = {1, 2, 4, 8};
    std::vector<std::pair<std::string, int>> slots;  // file name and its line
    while (parser.PeekString()) {
        const int slot_line = parser.Peek().line;
        auto name = parser.ReadString();
        if (!name.IsOk()) return name.GetError();
        // The check runs after the fifth name is read, so the error points at that extra name's
        // line.
        if (slots.size() == std::size(kSlotDepths)) {
            return tools::Error{"an icon family takes at most four pictures (1, 2, 4 and 8 bits)",
                                slot_line};
        }
        slots.emplace_back(std::move(name.Value()), slot_line);
    }
    // The 1-bit slot is required; later slots may be empty or left out.
    if (slots.empty() || slots[0].first.empty()) {
        return tools::Error{"an icon family needs its first (1-bit) picture", line};
    }
    auto options = ReadPictureOptions(parser);
    if (!options.IsOk()) return options.GetError();

    std::map<std::string, RgbImage> loaded;
    std::vector<EncodedBitmap> members;
    for (size_t slot = 0; slot < slots.size(); ++slot) {
        const auto& [name, slot_line] = slots[slot];
        if (name.empty()) continue;  // "" leaves the depth out
        auto cached = loaded.find(name);
        if (cached == loaded.end()) {
            auto image = LoadPicture(parser, name, slot_line);
            if (!image.IsOk()) return image.GetError();
            const RgbImage& picture = image.Value();
            // Large icons are expected at 32x32, 32x22 or 22x22 and small ones at 15x9. Other
            // sizes only warn, and only once per distinct file, because a cached file skips this
            // check.
            const bool usual_size =
                size == IconSize::kLarge
                    ? ((picture.width == 32 && (picture.height == 32 || picture.height == 22)) ||
                       (picture.width == 22 && picture.height == 22))
                    : (picture.width == 15 && picture.height == 9);
            if (!usual_size) {
                parser.Host().Warn(slot_line, parser.Host().DisplayName(name) + ": " +
                                                  std::to_string(picture.width) + "x" +
                                                  std::to_string(picture.height) +
                                                  " is not a usual icon size");
            }
            // Pictures are cached by file name, so a file named in several slots is read and
            // size-checked once and encoded at each slot's depth.
            cached = loaded.emplace(name, std::move(image.Value())).first;
        }
        BitmapOptions bitmap;
        bitmap.depth = kSlotDepths[slot];
        bitmap.compression = options.Value().compression;
        bitmap.transparency = options.Value().transparency;
        auto encoded = EncodeBitmap(cached->second, bitmap);
        if (!encoded.IsOk()) {
            return ToStatementError(
                {parser.Host().DisplayName(name) + ": " + encoded.GetError().message}, slot_line);
        }
        members.push_back(std::move(encoded.Value()));
    }
    // The id is fixed by the icon size alone; none is read from the script.
    const uint16_t id = size == IconSize::kLarge ? 1000 : 1001;
    return parser.AddResource({"tAIB", id, BitmapFamilyResource(std::move(members))}, line);
}

}  // namespace kora::pilrc
