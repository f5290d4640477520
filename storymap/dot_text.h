#pragma once

#include <string>
#include <string_view>

namespace kora::storymap {

// Text made safe for a Graphviz HTML-like label: &, <, > and " as entities.
// Backslashes and line breaks carry no meaning there, so they stay as text.
std::string HtmlLabelText(std::string_view utf8);

// The first count characters of UTF-8 text (a Japanese character counts
// one), followed by "…" when anything was cut.
std::string FirstCharacters(std::string_view utf8, int count);

// The marks that stand for blanks a reader of a label could not see, so that
// two labels never look alike: every full-width blank, and half-width blanks
// at either end of the label.
inline constexpr std::string_view kFullWidthBlankMark = "□";
inline constexpr std::string_view kEndBlankMark = "␣";

// Whether the label holds a blank that is shown by a mark.
bool HasHiddenBlanks(std::string_view utf8);
// The label as plain text, each hidden blank as its mark.
std::string LabelWithVisibleBlanks(std::string_view utf8);
// The label made safe for an HTML-like label, each hidden blank as its mark
// in mark_colour, which sets it apart from the same character written in the
// label.
std::string HtmlLabelWithVisibleBlanks(std::string_view utf8, std::string_view mark_colour);

}  // namespace kora::storymap
