/*
 * Rewrites the resource compiler's warnings about the generated script as findings placed in the
 * author's files. WarningText keeps only "SCRIPT:DIGITS: warning: " lines and returns their text,
 * which PlacedToolLine passes to ReadIconSize. An icon-size warning whose file equals one of the
 * icon fields becomes a finding at that field of the project file. Any other warning becomes a
 * finding on the source, and every other line comes back unchanged.
 */
#include "compile/tool_warnings.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "check/finding_line.h"
#include "check/picture_check.h"
#include "project/project_fields.h"
#include "translator/finding_registry.h"

namespace kora {
namespace {

constexpr std::string_view kWarningMark = ": warning: ";
constexpr std::string_view kIconSizeEnd = " is not a usual icon size";

// The text after "SCRIPT:LINE: warning: ", when the line is a warning about
// the script.
std::optional<std::string> WarningText(const std::string& line, const std::string& script) {
    if (script.empty() || line.rfind(script + ":", 0) != 0) return std::nullopt;
    size_t at = script.size() + 1;
    const size_t digits = at;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
    // At least one digit is required, so "story.txt.RCP:: warning: x" is not taken.
    if (at == digits || line.compare(at, kWarningMark.size(), kWarningMark) != 0)
        return std::nullopt;
    return line.substr(at + kWarningMark.size());
}

// "NAME: WxH is not a usual icon size": the name and the size.
bool ReadIconSize(const std::string& text, std::string& name, int& width, int& height) {
    if (text.size() <= kIconSizeEnd.size() ||
        text.compare(text.size() - kIconSizeEnd.size(), kIconSizeEnd.size(), kIconSizeEnd) != 0)
        return false;
    const std::string head = text.substr(0, text.size() - kIconSizeEnd.size());
    // The last ": " splits the name from the size, so a name that itself holds ": " stays whole.
    // "icon.bmp: 32x30 is not a usual icon size" gives icon.bmp, 32 and 30.
    const size_t colon = head.rfind(": ");
    if (colon == std::string::npos) return false;
    name = head.substr(0, colon);
    const std::string size = head.substr(colon + 2);
    const size_t x = size.find('x');
    if (x == std::string::npos || x == 0 || x + 1 == size.size()) return false;
    width = std::atoi(size.substr(0, x).c_str());
    height = std::atoi(size.substr(x + 1).c_str());
    return width > 0 && height > 0;
}

}  // namespace

std::string PlacedToolLine(const std::string& line, const WarningPlaces& places) {
    const std::optional<std::string> text = WarningText(line, places.script_name);
    if (!text) return line;
    std::string name;
    int width = 0, height = 0;
    if (ReadIconSize(*text, name, width, height)) {
        // pilrc names the file as the script does: the field's text.
        const bool large = name == places.large_icon;
        if (large || name == places.small_icon) {
            const PictureUse use = large ? PictureUse::kLargeIcon : PictureUse::kSmallIcon;
            Diagnostic d = IconSizeWarning(use, name, width, height);
            // The field's number stands as the finding's line in the project file.
            d.Place.Line =
                static_cast<int32_t>(large ? TextField::LargeIcon : TextField::SmallIcon);
            return FindingLine({places.project_path, d});
        }
    }
    return FindingLine(
        {places.source_path, MakeFinding(FindingId::kResourceCompilerWarning, {}, {*text})});
}

}  // namespace kora
