/*
 * Reads, writes and checks the twelve-line project file. Encoding turns each text field into
 * Shift-JIS and appends the two state lines. Decoding splits the bytes into lines and rejects any
 * of the first twelve that is longer than kProjectLineLimit. It then fills the fields one by one
 * in TextField order, followed by the Color16 and Vertical states, and stops at the first fault. A
 * state line is read by taking its leading number, rounding it and accepting only 0, 1 or 2;
 * StateLinesWithoutNumbers lists the state lines that begin with no digit and so load as 0.
 */
#include "project/project_file.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/shift_jis.h"

namespace kora {
namespace {

// Text lines before the two state lines; the field loops cast 1 to 10 straight to TextField, so
// this count has to match the enum.
constexpr int kFieldLineCount = 10;
constexpr const char* kLineEnd = "\r\n";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A state as the file writes it, e.g. 1 becomes " 1 "; ReadStateLine skips the leading blank and
// the number ends at the trailing one.
std::string StateLineText(int state) {
    return " " + std::to_string(state) + " ";
}

// Splits into lines at CR LF, and also at a lone CR or LF as a line reader
// would; a last line without its end still counts.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.push_back(bytes.substr(start, i - start));
        // A CR followed by LF is one line end; skipping the LF keeps it from ending an empty line,
        // while "a\n\nb" still gives an empty line between a and b.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Empty input, or input ending in a line end, adds nothing here, so "a\r\n" gives one line,
    // not two.
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

// The longest number at the start of text: sign, digits, a fraction and an
// exponent; 0 when the text does not begin with one.
double LeadingNumber(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    // The sign is consumed here and applied at the end, because from_chars does not accept a
    // leading '+'.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t digits_start = i;
    size_t mantissa_digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++mantissa_digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++mantissa_digits;
    }
    // A lone sign or point, as "-" or ".", holds no digit and reads as 0.
    if (mantissa_digits == 0) return 0;
    size_t end = i;
    // An exponent counts only when a digit follows the e and its optional sign; in "2e" or "2e+"
    // the number ends before the e.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            end = j;
        }
    }
    double value = 0;
    const char* first = text.data() + digits_start;
    // Parsing is bounded by end, so "1.5x" reads 1.5 and from_chars never looks past the scanned
    // number.
    const auto [ptr, error] = std::from_chars(first, text.data() + end, value);
    // Out of range: far beyond any state, so any huge value does.
    if (error == std::errc::result_out_of_range)
        value = HUGE_VAL;
    else if (error != std::errc() || ptr != text.data() + end)
        value = 0;
    // The sign applies after parsing, so "-0.4" gives -0.4.
    return negative ? -value : value;
}

}  // namespace

std::optional<int> ReadStateLine(std::string_view line, StateLine which) {
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    const double number = LeadingNumber(line.substr(start));
    // The test is on the unrounded number, so 2 or 1e9 give 0 here, while 1.6 still rounds to 2
    // below.
    if (which == StateLine::kColour16 && number >= 2) return 0;
    // Halves go to the even neighbour: the default rounding mode does that.
    const double rounded = std::nearbyint(number);
    // -0.4 rounds to -0, which compares equal to 0; 2.5 rounds to 2, while 3.5 rounds to 4 and
    // fails.
    if (rounded == 0) return 0;
    if (rounded == 1) return 1;
    if (rounded == 2) return 2;
    // Anything else, e.g. -1, 3, or the huge value of an out-of-range number, gives nullopt.
    return std::nullopt;
}

FileStatus ReadProjectFile(const std::string& path, std::string& bytes) {
    // One byte past the longest file: a longer file has a longer line among
    // its first twelve, which the decoding finds.
    return ReadFileStart(path, 12 * (kProjectLineLimit + 2) + 1, bytes);
}

// Fails on the first text Shift-JIS cannot hold, and returns no partial bytes.
std::optional<std::string> EncodeProjectFile(const ProjectFields& fields) {
    std::string bytes;
    for (int field = 1; field <= kFieldLineCount; ++field) {
        auto line = Utf8ToShiftJis(fields.Text(static_cast<TextField>(field)));
        if (!line) return std::nullopt;
        bytes += *line;
        bytes += kLineEnd;
    }
    // Colour comes before vertical, the same order in which DecodeProjectFile's kStateLines reads
    // them.
    bytes += StateLineText(fields.Check(CheckField::Color16)) + kLineEnd;
    bytes += StateLineText(fields.Check(CheckField::Vertical)) + kLineEnd;
    return bytes;
}

std::vector<StateLineWithoutNumber> StateLinesWithoutNumbers(std::string_view bytes) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    std::vector<StateLineWithoutNumber> found;
    for (size_t index = kFieldLineCount; index < kFieldLineCount + 2 && index < lines.size();
         ++index) {
        std::string_view line = lines[index];
        size_t start = 0;
        while (start < line.size() && IsBlank(line[start])) ++start;
        const std::string_view rest = line.substr(start);
        // A sign or a point may begin a number, but only digits make one.
        size_t first_digit = 0;
        // At most two signs or points are skipped, so "-.5" counts as a number, while "--.5" is
        // reported.
        while (first_digit < rest.size() && first_digit < 2 &&
               (rest[first_digit] == '+' || rest[first_digit] == '-' || rest[first_digit] == '.'))
            ++first_digit;
        // A line that has a number is left out whatever its value; only the presence of a digit is
        // asked here.
        if (first_digit < rest.size() && IsDigit(rest[first_digit])) continue;
        // The line number is 1-based; text that is not Shift-JIS is kept as its raw bytes.
        found.push_back(
            {static_cast<int>(index) + 1, ShiftJisToUtf8(line).value_or(std::string(line))});
    }
    return found;
}

bool DecodeProjectFile(std::string_view bytes, ProjectFields& fields, ProjectFileFault* fault) {
    // fail always returns false, so each error path is a single return; with a null fault nothing
    // is recorded.
    auto fail = [fault](size_t line, std::string reason) {
        if (fault) *fault = ProjectFileFault{static_cast<int>(line), std::move(reason)};
        return false;
    };
    const std::vector<std::string_view> lines = SplitLines(bytes);
    auto missing = [&](size_t line) {
        return fail(line, "the file ends after " + std::to_string(lines.size()) +
                              " lines; a project file has 12");
    };
    // Every present line up to the twelfth is length-checked before any field is set, so an
    // overlong line leaves the fields untouched; lines past the twelfth are never checked or read.
    for (size_t line = 0; line < lines.size() && line < size_t{kFieldLineCount} + 2; ++line) {
        if (lines[line].size() > kProjectLineLimit)
            return fail(line + 1,
                        "the line is longer than " + std::to_string(kProjectLineLimit) + " bytes");
    }
    size_t next = 0;
    for (int field = 1; field <= kFieldLineCount; ++field, ++next) {
        if (next >= lines.size()) return missing(next + 1);
        auto text = ShiftJisToUtf8(lines[next]);
        if (!text) return fail(next + 1, "not Shift-JIS text");
        fields.SetText(static_cast<TextField>(field), *text);
    }
    constexpr std::array<std::pair<StateLine, CheckField>, 2> kStateLines = {{
        {StateLine::kColour16, CheckField::Color16},
        {StateLine::kVertical, CheckField::Vertical},
    }};
    for (const auto& [which, check] : kStateLines) {
        if (next >= lines.size()) return missing(next + 1);
        // next advances here, so fail(next) below already names this line, 1-based.
        const std::optional<int> state = ReadStateLine(lines[next++], which);
        if (!state) {
            const char* name =
                which == StateLine::kColour16 ? "16-bit colour state" : "vertical writing state";
            return fail(next, std::string("the ") + name + " is not 0, 1 or 2");
        }
        fields.SetCheck(check, *state);
    }
    return true;
}

}  // namespace kora
