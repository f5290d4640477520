#include "compile/picture_pass.h"

#include <algorithm>
#include <array>

#include "check/finding_line.h"
#include "check/picture_check.h"
#include "platform/file_helpers.h"
#include "platform/native_path.h"

namespace kora {
namespace {

bool HasError(const std::vector<Diagnostic>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const Diagnostic& d) { return d.Level == Severity::kError; });
}

// Whether a picture of the translation's tables keeps the build from
// succeeding, or lies on disk under a name differing in case, which only
// the reader's uses resolve.
bool NeedsPlaces(const std::array<std::u32string, kImageTableSize>& table, int32_t next,
                 PictureUse use, const std::filesystem::path& folder, int bitmap_mode,
                 const std::function<void()>& yield, const PictureFiles& files) {
    for (int32_t i = 1; i < next; ++i) {
        const std::string name = WrittenText(table[i]);
        const std::string path = Utf8Path(folder / NativePath(name));
        const bool refused =
            !files.exists(path) ||
            HasError(CheckPictureFile(path, name, use, bitmap_mode, nullptr, files));
        yield();
        if (refused) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> PictureErrorLines(
    const Scenario& translated, const CompileSettings& settings, const std::string& source_path,
    const std::string& project_path, const std::function<void()>& yield, FileSystem& file_system) {
    const PictureFiles files{[&](const std::string& path) { return file_system.Exists(path); },
                             [&](const std::string& path, const BlockReader& take) {
                                 return file_system.ReadInBlocks(path, take);
                             }};
    const std::filesystem::path folder = NativePath(source_path).parent_path();
    std::vector<std::string> lines;
    for (const Diagnostic& d : CheckSettingPictures(settings, folder, true, files))
        if (d.Level == Severity::kError) lines.push_back(FindingLine({project_path, d}));
    yield();

    // Each file is judged once; only when one fails are its uses placed,
    // from the uses the translation's reading kept.
    if (!NeedsPlaces(translated.Pictures, translated.NextPicture, PictureUse::kPicture, folder,
                     settings.BitmapMode, yield, files) &&
        !NeedsPlaces(translated.Layers, translated.NextLayer, PictureUse::kLayer, folder,
                     settings.BitmapMode, yield, files))
        return lines;
    for (const Diagnostic& d :
         CheckScenarioPictures(translated, folder, settings.BitmapMode, files))
        if (d.Level == Severity::kError) lines.push_back(FindingLine({source_path, d}));
    return lines;
}

}  // namespace kora
