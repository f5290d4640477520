/*
 * Parses an ALERT statement and stores it as a Talt resource. The ID is claimed first, so a second
 * alert with the same ID fails at once. Options follow in any order, then a BEGIN...END body of
 * TITLE, MESSAGE and BUTTONS, then checks on the button list. The resource holds type, help ID,
 * button count and default button as 16-bit numbers, followed by title, message and each button
 * label as zero-terminated text.
 */
#include <optional>
#include <vector>

#include "tools/common/byte_writer.h"
#include "tools/pilrc/parser.h"

namespace kora::pilrc {

namespace {

struct AlertType {
    const char* keyword;
    uint16_t value;
};

// Each keyword maps to the alert type number written first in the resource.
constexpr AlertType kAlertTypes[] = {
    {"INFORMATION", 0},
    {"CONFIRMATION", 1},
    {"WARNING", 2},
    {"ERROR", 3},
};

}  // namespace

tools::Status ReadAlertStatement(Parser& parser, int line) {
    parser.AcceptKeyword("ID");
    auto id = parser.ReadId();
    if (!id.IsOk()) return id.GetError();
    if (!parser.ClaimId("Talt", id.Value())) {
        return tools::Error{"alert " + std::to_string(id.Value()) + " is defined twice", line};
    }

    uint16_t alert_type = 0;
    uint16_t help_id = 0;
    std::optional<uint16_t> default_button;
    int default_button_line = line;
    // Options may repeat, and a later one overwrites the earlier value; the loop ends at the first
    // token that is not an option.
    for (;;) {
        bool matched = false;
        for (const AlertType& type : kAlertTypes) {
            if (parser.AcceptKeyword(type.keyword)) {
                alert_type = type.value;
                matched = true;
            }
        }
        if (matched) continue;
        if (parser.AcceptKeyword("HELPID")) {
            auto value = parser.ReadId();
            if (!value.IsOk()) return value.GetError();
            help_id = value.Value();
        } else if (parser.PeekKeyword("DEFAULTBUTTON")) {
            // PeekKeyword leaves the token in place, so Next consumes it here and keeps its line
            // for a bad-index error.
            default_button_line = parser.Next().line;
            auto value = parser.ReadId();
            if (!value.IsOk()) return value.GetError();
            default_button = value.Value();
        } else {
            break;
        }
    }
    if (tools::Status begin = parser.ExpectKeyword("BEGIN"); !begin.IsOk()) return begin;

    std::optional<std::string> title;
    std::optional<std::string> message;
    std::vector<std::string> buttons;
    for (;;) {
        // The token is taken before any keyword is accepted, so error messages can point at it.
        const Token keyword = parser.Peek();
        if (parser.AcceptKeyword("END")) break;
        std::optional<std::string>* text = nullptr;
        if (parser.AcceptKeyword("TITLE")) {
            text = &title;
        } else if (parser.AcceptKeyword("MESSAGE")) {
            text = &message;
        } else if (parser.AcceptKeyword("BUTTONS")) {
            // One BUTTONS line takes one or more strings, and several BUTTONS lines add to the
            // same list.
            do {
                auto label = parser.ReadString();
                if (!label.IsOk()) return label.GetError();
                buttons.push_back(std::move(label.Value()));
            } while (parser.PeekString());
            continue;
        } else {
            return parser.Unexpected(keyword, "TITLE, MESSAGE, BUTTONS or END in an alert");
        }
        if (text->has_value()) {
            return parser.ErrorAt(
                keyword, keyword.text + " is given twice in alert " + std::to_string(id.Value()));
        }
        auto value = parser.ReadString();
        if (!value.IsOk()) return value.GetError();
        *text = std::move(value.Value());
    }
    if (buttons.empty()) {
        return tools::Error{"alert " + std::to_string(id.Value()) + " has no BUTTONS", line};
    }
    if (buttons.size() > 0xFFFF) {
        return tools::Error{"alert " + std::to_string(id.Value()) + " has too many buttons", line};
    }
    // Buttons count from 0: with two buttons, DEFAULTBUTTON 1 is the last valid value and 2 fails.
    if (default_button && *default_button >= buttons.size()) {
        return tools::Error{"DEFAULTBUTTON " + std::to_string(*default_button) +
                                " is not one of the alert's " + std::to_string(buttons.size()) +
                                " buttons (counted from 0)",
                            default_button_line};
    }

    // Title, message and buttons always appear in this order, whatever the
    // script's order.
    tools::ByteWriter out;
    out.AppendU16(alert_type);
    out.AppendU16(help_id);
    out.AppendU16(static_cast<uint32_t>(buttons.size()));
    // Without DEFAULTBUTTON, button 0 is written; a missing title or message becomes a single zero
    // byte.
    out.AppendU16(default_button.value_or(0));
    out.AppendCString(title.value_or(""));
    out.AppendCString(message.value_or(""));
    for (const std::string& label : buttons) out.AppendCString(label);
    return parser.AddResource({"Talt", id.Value(), out.Take()}, line);
}

}  // namespace kora::pilrc
