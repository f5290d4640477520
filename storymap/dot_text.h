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

}  // namespace kora::storymap
