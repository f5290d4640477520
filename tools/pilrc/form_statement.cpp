/*
 * Parses a FORM statement and its BEGIN to END block into a tFRM resource. ReadFormStatement reads
 * the ID, the bounds and the form attributes into a FormHeader. It then hands each TITLE and
 * BUTTON to a FormBuilder in script order and passes the finished bytes to the parser's
 * AddResource. Each rectangle it reads is stored as the parser's PreviousRectangle: first the
 * form's, then each button's. The first failure returns at once, so a form with any error adds no
 * resource.
 */
#include <optional>

#include "tools/pilrc/font_widths.h"
#include "tools/pilrc/form_builder.h"
#include "tools/pilrc/parser.h"

namespace kora::pilrc {

namespace {

// pilrc's margin around an AUTO-sized button label, per side.
constexpr int kButtonMargin = 6;

tools::Status ReadBoundsStart(Parser& parser) {
    if (tools::Status at = parser.ExpectKeyword("AT"); !at.IsOk()) return at;
    return parser.ExpectPunctuation('(');
}

// Form bounds take four plain expressions; AUTO is not accepted here.
tools::Result<Rectangle> ReadFormBounds(Parser& parser) {
    if (tools::Status start = ReadBoundsStart(parser); !start.IsOk()) return start.GetError();
    Rectangle bounds;
    for (int32_t* field : {&bounds.left, &bounds.top, &bounds.width, &bounds.height}) {
        auto value = parser.ReadExpression();
        if (!value.IsOk()) return value.GetError();
        *field = value.Value();
    }
    if (tools::Status end = parser.ExpectPunctuation(')'); !end.IsOk()) return end.GetError();
    return bounds;
}

// A width or height that may be AUTO; nullopt stands for AUTO.
tools::Result<std::optional<int32_t>> ReadSize(Parser& parser) {
    if (parser.AcceptKeyword("AUTO")) return std::optional<int32_t>();
    auto value = parser.ReadExpression();
    if (!value.IsOk()) return value.GetError();
    return std::optional<int32_t>(value.Value());
}

// The ID keyword is optional: whether it was there is not checked, and ReadId reads what follows
// either way.
tools::Result<uint16_t> ReadIdAfterKeyword(Parser& parser) {
    parser.AcceptKeyword("ID");
    return parser.ReadId();
}

// Reads the label, the ID and the AT position, whose width and height may be AUTO, then attribute
// keywords in any order. line is the BUTTON line, used for the AUTO width error, which has no
// token of its own.
tools::Result<Button> ReadButton(Parser& parser, int line) {
    Button button;
    auto label = parser.ReadString();
    if (!label.IsOk()) return label.GetError();
    button.label = std::move(label.Value());
    auto id = ReadIdAfterKeyword(parser);
    if (!id.IsOk()) return id.GetError();
    button.id = id.Value();
    if (tools::Status start = ReadBoundsStart(parser); !start.IsOk()) return start.GetError();
    auto left = parser.ReadExpression();
    if (!left.IsOk()) return left.GetError();
    auto top = parser.ReadExpression();
    if (!top.IsOk()) return top.GetError();
    auto width = ReadSize(parser);
    if (!width.IsOk()) return width.GetError();
    auto height = ReadSize(parser);
    if (!height.IsOk()) return height.GetError();
    if (tools::Status end = parser.ExpectPunctuation(')'); !end.IsOk()) return end.GetError();

    // The loop ends at the first token that is none of these keywords and leaves that token for
    // the caller.
    for (;;) {
        if (parser.AcceptKeyword("USABLE")) {
            button.usable = true;
        } else if (parser.AcceptKeyword("NONUSABLE")) {
            button.usable = false;
        } else if (parser.AcceptKeyword("DISABLED")) {
            button.enabled = false;
        } else if (parser.AcceptKeyword("LEFTANCHOR")) {
            button.left_anchor = true;
        } else if (parser.AcceptKeyword("RIGHTANCHOR")) {
            button.left_anchor = false;
        } else if (parser.AcceptKeyword("FRAME")) {
            button.frame = 1;
        } else if (parser.AcceptKeyword("NOFRAME")) {
            button.frame = 0;
        } else if (parser.AcceptKeyword("BOLDFRAME")) {
            button.frame = 2;
        } else if (parser.AcceptKeyword("RECTFRAME")) {
            button.frame = 3;
        } else if (parser.PeekKeyword("FONT")) {
            const Token keyword = parser.Next();
            auto font = parser.ReadExpression();
            if (!font.IsOk()) return font.GetError();
            // Fonts are limited to 0 to 7 here, which lets the AUTO height below dereference
            // FontHeight without a check.
            if (font.Value() < 0 || font.Value() > 7) {
                return parser.ErrorAt(keyword, "font " + std::to_string(font.Value()) +
                                                   " is not a built-in font (0 to 7)");
            }
            button.font = font.Value();
        } else {
            break;
        }
    }

    // Sizes are settled once the whole object is read, because FONT comes
    // after AT.
    if (width.Value()) {
        button.bounds.width = *width.Value();
    } else {
        const TextMeasure measure =
            parser.Options().japanese ? TextMeasure::kJapanese : TextMeasure::kSingleByte;
        const std::optional<int> text_width = TextWidth(button.label, button.font, measure);
        if (!text_width) {
            return tools::Error{"AUTO width needs the character widths of font " +
                                    std::to_string(button.font) + ", which are not known",
                                line};
        }
        // Example: a label measured at 20 pixels gets a width of 20 + 2 * 6 = 32.
        button.bounds.width = *text_width + 2 * kButtonMargin;
    }
    // An AUTO height is the font height plus one; an explicit size is used as written.
    button.bounds.height = height.Value() ? *height.Value() : *FontHeight(button.font) + 1;
    button.bounds.left = left.Value();
    button.bounds.top = top.Value();
    return button;
}

}  // namespace

tools::Status ReadFormStatement(Parser& parser, int line) {
    FormHeader header;
    auto id = ReadIdAfterKeyword(parser);
    if (!id.IsOk()) return id.GetError();
    header.id = id.Value();
    // ClaimId refusing the ID is reported as a second definition of the form.
    if (!parser.ClaimId("tFRM", header.id)) {
        return tools::Error{"form " + std::to_string(header.id) + " is defined twice", line};
    }
    auto bounds = ReadFormBounds(parser);
    if (!bounds.IsOk()) return bounds.GetError();
    header.bounds = bounds.Value();
    parser.PreviousRectangle() = header.bounds;

    // Attributes may come in any order, and a later keyword of the same pair overrides an earlier
    // one, so NONUSABLE USABLE leaves the form usable.
    for (;;) {
        if (parser.AcceptKeyword("USABLE")) {
            header.usable = true;
        } else if (parser.AcceptKeyword("NONUSABLE")) {
            header.usable = false;
        } else if (parser.AcceptKeyword("MODAL")) {
            header.modal = true;
        } else if (parser.AcceptKeyword("SAVEBEHIND")) {
            header.save_behind = true;
        } else if (parser.AcceptKeyword("NOSAVEBEHIND")) {
            header.save_behind = false;
        } else if (parser.AcceptKeyword("FRAME")) {
            header.frame_width = 1;
        } else if (parser.AcceptKeyword("NOFRAME")) {
            header.frame_width = 0;
        } else if (parser.AcceptKeyword("BOLDFRAME")) {
            header.frame_width = 2;
        } else if (parser.PeekKeyword("HELPID") || parser.PeekKeyword("DEFAULTBTNID") ||
                   parser.PeekKeyword("MENUID")) {
            const Token keyword = parser.Next();
            auto value = parser.ReadId();
            if (!value.IsOk()) return value.GetError();
            // Peek has already matched one of the three names, so exactly one of these comparisons
            // holds.
            if (EqualsIgnoringCase(keyword.text, "HELPID")) header.help_id = value.Value();
            if (EqualsIgnoringCase(keyword.text, "DEFAULTBTNID")) {
                header.default_button_id = value.Value();
            }
            if (EqualsIgnoringCase(keyword.text, "MENUID")) header.menu_id = value.Value();
        } else {
            break;
        }
    }
    if (tools::Status begin = parser.ExpectKeyword("BEGIN"); !begin.IsOk()) return begin;

    FormBuilder form;
    for (;;) {
        if (parser.AcceptKeyword("END")) break;
        const Token& token = parser.Peek();
        // The line is copied before the keyword is accepted, because accepting consumes the peeked
        // token; errors in the object then point at its first line.
        const int object_line = token.line;
        if (parser.AcceptKeyword("TITLE")) {
            auto title = parser.ReadString();
            if (!title.IsOk()) return title.GetError();
            form.AddTitle(std::move(title.Value()));
        } else if (parser.AcceptKeyword("BUTTON")) {
            auto button = ReadButton(parser, object_line);
            if (!button.IsOk()) return button.GetError();
            // The button's final bounds, with any AUTO sizes settled, become the previous
            // rectangle.
            parser.PreviousRectangle() = button.Value().bounds;
            form.AddButton(button.Value());
        } else {
            return parser.Unexpected(token, "TITLE, BUTTON or END in a form");
        }
    }
    // The resource is added under the line of the FORM statement itself.
    return parser.AddResource({"tFRM", header.id, form.Finish(header)}, line);
}

}  // namespace kora::pilrc
