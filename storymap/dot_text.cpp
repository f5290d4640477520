/*
 * Prepares UTF-8 text for Graphviz HTML-like labels: it escapes the four markup characters, cuts
 * text to a count of characters and marks blanks a reader could not see. A single walker,
 * SplitAtHiddenBlanks, finds each full-width blank and the half-width blanks at either end of a
 * label. The three label functions differ only in what they do with the walker's plain parts and
 * marks.
 */
#include "storymap/dot_text.h"

#include <functional>

namespace kora::storymap {

std::string HtmlLabelText(std::string_view utf8) {
    std::string text;
    text.reserve(utf8.size());
    // Bytes pass one at a time; the bytes of a multi-byte UTF-8 sequence never equal these ASCII
    // characters, so they pass unchanged.
    for (char c : utf8) {
        switch (c) {
            case '&':
                text += "&amp;";
                break;
            case '<':
                text += "&lt;";
                break;
            case '>':
                text += "&gt;";
                break;
            case '"':
                text += "&quot;";
                break;
            default:
                text += c;
        }
    }
    return text;
}

std::string FirstCharacters(std::string_view utf8, int count) {
    int seen = 0;
    for (size_t at = 0; at < utf8.size(); ++at) {
        // A character starts at every byte that is not a continuation byte.
        if ((static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80) continue;
        // Cuts before the lead byte of character count+1, e.g. "abcd" with count 2 gives "ab…";
        // with count 4 the loop ends and the whole text comes back unmarked, and count 0 on any
        // nonempty text gives just "…".
        if (seen == count) return std::string(utf8.substr(0, at)) + "…";
        ++seen;
    }
    return std::string(utf8);
}

namespace {

constexpr std::string_view kFullWidthBlank = "\xE3\x80\x80";  // U+3000 in UTF-8

// Walks the label: text between hidden blanks goes to text, each hidden
// blank to mark with the mark that shows it.
void SplitAtHiddenBlanks(std::string_view utf8, const std::function<void(std::string_view)>& text,
                         const std::function<void(std::string_view)>& mark) {
    // Both are npos for an all-space label; since npos is the largest size_t, every space then
    // counts as before first_shown and is marked.
    const size_t first_shown = utf8.find_first_not_of(' ');
    const size_t last_shown = utf8.find_last_not_of(' ');
    size_t plain_from = 0;
    for (size_t at = 0; at < utf8.size();) {
        std::string_view shown;
        size_t length = 1;
        // The three-byte full-width blank is matched first, anywhere in the label.
        if (utf8.substr(at, kFullWidthBlank.size()) == kFullWidthBlank) {
            shown = kFullWidthBlankMark;
            length = kFullWidthBlank.size();
        } else if (utf8[at] == ' ' && (at < first_shown || at > last_shown)) {
            shown = kEndBlankMark;
        }
        if (!shown.empty()) {
            text(utf8.substr(plain_from, at - plain_from));
            mark(shown);
            // plain_from skips past the blank, so the next plain part starts just after it.
            plain_from = at + length;
        }
        at += length;
    }
    // The tail is always passed, even when empty, so text can receive empty parts, e.g. for a
    // label that ends in a mark.
    text(utf8.substr(plain_from));
}

}  // namespace

bool HasHiddenBlanks(std::string_view utf8) {
    bool found = false;
    SplitAtHiddenBlanks(
        utf8, [](std::string_view) {}, [&](std::string_view) { found = true; });
    return found;
}

std::string LabelWithVisibleBlanks(std::string_view utf8) {
    std::string shown;
    auto add = [&](std::string_view part) { shown += part; };
    // Plain parts and marks are joined in order, so only the hidden blanks change.
    SplitAtHiddenBlanks(utf8, add, add);
    return shown;
}

std::string HtmlLabelWithVisibleBlanks(std::string_view utf8, std::string_view mark_colour) {
    std::string shown;
    SplitAtHiddenBlanks(
        utf8, [&](std::string_view part) { shown += HtmlLabelText(part); },
        [&](std::string_view mark) {
            // Only plain parts are escaped; the marks are inserted inside the colour tag as they
            // stand.
            shown +=
                "<FONT COLOR=\"" + std::string(mark_colour) + "\">" + std::string(mark) + "</FONT>";
        });
    return shown;
}

}  // namespace kora::storymap
