/*
 * Judges picture files as the resource compiler will treat them: each is read as a BMP, encoded as
 * an icon family or a single bitmap, and measured against the resource byte limit and the screen.
 * CheckPictureFile does the work for one file, and PictureJudgements keeps its result per path,
 * shown name, use and colour mode until the file's size or modification time changes.
 * CheckScenarioPictures runs it once per distinct file and use in a scenario, then tests every
 * layer's position. CheckSettingPictures runs it for the project's icons and title picture, adds
 * icon size warnings and renames the findings after their fields.
 */
#include "check/picture_check.h"

#include <map>
#include <optional>
#include <utility>

#include "check/bmp_reasons.h"
#include "platform/file_helpers.h"
#include "platform/native_path.h"
#include "platform/shift_jis.h"
#include "project/project_fields.h"
#include "tools/pilrc/bitmap_encoder.h"
#include "tools/pilrc/bmp_reader.h"
#include "translator/finding_registry.h"
#include "translator/text_case.h"

namespace kora {
namespace {

// Inserts commas from the right so earlier positions stay valid: 1234567 becomes "1234,567" and
// then "1,234,567"; three digits or fewer are unchanged.
std::string WithThousands(size_t value) {
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
    return digits;
}

// What a file that is not a BMP most likely is, from its first bytes.
std::string KindOf(const std::string& bytes) {
    // rfind at position 0 only tests for a prefix; an unrecognised file yields an empty kind.
    if (bytes.rfind("\x89PNG", 0) == 0) return "PNG";
    if (bytes.rfind("\xFF\xD8\xFF", 0) == 0) return "JPEG";
    if (bytes.rfind("GIF8", 0) == 0) return "GIF";
    return {};
}

// A finding about the picture itself; the caller places it.
Diagnostic Finding(FindingId id, std::initializer_list<std::string_view> arguments) {
    return MakeFinding(id, {}, arguments);
}

// Accepts an optional leading minus followed by one to ten digits. Empty text, a lone minus, a
// plus sign, spaces or an eleventh digit give no number, so a position written any other way is
// not tested.
std::optional<long> WholeNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9' || k - i > 9) return std::nullopt;
    return std::stol(text);
}

// The name is converted to native form before joining, and the joined path is handed back as
// UTF-8.
std::string PicturePath(const std::filesystem::path& folder, const std::string& name) {
    return Utf8Path(folder / NativePath(name));
}

}  // namespace

const PictureFiles& SystemPictureFiles() {
    // Built once, on the first call, from the plain file helpers.
    static const PictureFiles files{FileExists, ReadFileInBlocks};
    return files;
}

std::vector<Diagnostic> CheckPictureFile(const std::string& path, const std::string& shown,
                                         PictureUse use, int bitmap_mode, PictureFacts* facts,
                                         const PictureFiles& files) {
    std::string bytes;
    // Each early return gives exactly one finding and leaves facts untouched, so a caller's
    // PictureFacts keeps its zero width when the picture was not encoded.
    if (const FileStatus read = pilrc::ReadBmpFile(path, bytes, files.read); !read)
        return {Finding(FindingId::kPictureUnreadable, {shown, read.failure.reason})};
    // The "BM" signature is tested before the reader runs so files of other kinds get their own
    // findings, named when KindOf recognises them.
    if (bytes.rfind("BM", 0) != 0) {
        const std::string kind = KindOf(bytes);
        if (kind.empty()) return {Finding(FindingId::kPictureNotBmp, {shown})};
        return {Finding(FindingId::kPictureNotBmpKind, {shown, kind})};
    }
    auto image = pilrc::ReadBmp(bytes);
    if (!image.IsOk()) {
        // The raw bytes go along with the reader's message so the header itself can identify OS/2
        // and RLE files.
        const BmpReason reason = JapaneseBmpReason(bytes, image.GetError().message);
        return {Finding(FindingId::kPictureRefusedReason, {shown, reason.message, reason.hint})};
    }
    const pilrc::RgbImage& picture = image.Value();

    std::string resource;
    // Icons become a family of four bitmaps at depths 1, 2, 4 and 8 with index transparency; the
    // first depth that fails to encode ends the check with the encoder's message.
    if (use == PictureUse::kLargeIcon || use == PictureUse::kSmallIcon) {
        std::vector<pilrc::EncodedBitmap> members;
        for (int depth : {1, 2, 4, 8}) {
            pilrc::BitmapOptions options;
            options.depth = depth;
            options.transparency.kind = pilrc::Transparency::Kind::kIndex;
            auto encoded = pilrc::EncodeBitmap(picture, options);
            if (!encoded.IsOk())
                return {
                    Finding(FindingId::kPictureNotEncoded, {shown, encoded.GetError().message})};
            members.push_back(std::move(encoded.Value()));
        }
        resource = pilrc::BitmapFamilyResource(std::move(members));
    } else {
        pilrc::BitmapOptions options;
        // Bitmap mode 4 encodes at 16 bits and any other mode at 8, compressed only when that is
        // smaller.
        options.depth = bitmap_mode == 4 ? 16 : 8;
        options.compression = pilrc::Compression::kIfSmaller;
        // Layers treat the colour 255,0,255 as transparent.
        if (use == PictureUse::kLayer) {
            options.transparency.kind = pilrc::Transparency::Kind::kColour;
            options.transparency.colour = pilrc::Rgb{255, 0, 255};
        }
        auto encoded = pilrc::EncodeBitmap(picture, options);
        // A failure to encode a non-icon picture is reported as too big, with the encoder's
        // message.
        if (!encoded.IsOk())
            return {Finding(FindingId::kPictureTooBig, {shown, encoded.GetError().message})};
        resource = pilrc::SingleBitmapResource(encoded.Value());
    }
    // Facts are filled only once the resource is built, from the decoded size and the encoded
    // resource length.
    if (facts) *facts = PictureFacts{picture.width, picture.height, resource.size()};

    std::vector<Diagnostic> findings;
    // More than 65535 bytes is a finding, with the size written with thousands separators, e.g.
    // "70,000".
    if (resource.size() > kResourceByteLimit)
        findings.push_back(
            Finding(FindingId::kPictureResourceTooBig, {shown, WithThousands(resource.size())}));
    // Icons are exempt from the screen test; CheckSettingPictures judges their sizes separately.
    if (use != PictureUse::kLargeIcon && use != PictureUse::kSmallIcon &&
        (picture.width > kScreenSide || picture.height > kScreenSide))
        findings.push_back(Finding(FindingId::kPictureLarge, {shown, std::to_string(picture.width),
                                                              std::to_string(picture.height)}));
    return findings;
}

// Stats the file first; when its size or modification time cannot be read, any stored judgement is
// dropped and the file is checked afresh without storing. Judge always reads through
// SystemPictureFiles.
std::vector<Diagnostic> PictureJudgements::Judge(const std::string& path, const std::string& shown,
                                                 PictureUse use, int bitmap_mode,
                                                 PictureFacts* facts) {
    const std::filesystem::path file = NativePath(path);
    std::error_code size_error, time_error;
    const std::uintmax_t size = std::filesystem::file_size(file, size_error);
    const auto time = std::filesystem::last_write_time(file, time_error);
    // The key holds the shown name because the findings embed it, and the use and mode because
    // they change the encoding.
    const auto key = std::make_tuple(path, shown, use, bitmap_mode);
    if (size_error || time_error) {
        judged_.erase(key);
        return CheckPictureFile(path, shown, use, bitmap_mode, facts);
    }
    auto found = judged_.find(key);
    // A stored judgement is reused only while both size and time equal those seen when it was
    // made; otherwise the file is checked again and the entry replaced.
    if (found == judged_.end() || found->second.Size != size || found->second.Time != time) {
        Judgement judgement{size, time, {}, {}};
        judgement.Findings = CheckPictureFile(path, shown, use, bitmap_mode, &judgement.Facts);
        found = judged_.insert_or_assign(key, std::move(judgement)).first;
    }
    // The stored facts are copied out even when the stored check ended early, in which case their
    // width is zero.
    if (facts) *facts = found->second.Facts;
    return found->second.Findings;
}

const char* PictureFieldName(PictureUse use) {
    switch (use) {
        case PictureUse::kLargeIcon:
            return "アイコン(大)";
        case PictureUse::kSmallIcon:
            return "アイコン(小)";
        case PictureUse::kTitle:
            return "タイトル画像";
        case PictureUse::kPicture:
        // Scenario pictures and layers share the generic name returned after the switch.
        case PictureUse::kLayer:
            break;
    }
    return "画像";
}

// The expected size is "32x32" for the large icon and "15x9" for any other use; the found size is
// written the same way, e.g. "16x16".
Diagnostic IconSizeWarning(PictureUse use, const std::string& file, int width, int height) {
    const bool large = use == PictureUse::kLargeIcon;
    const std::string expected =
        large ? std::to_string(kLargeIconSide) + "x" + std::to_string(kLargeIconSide)
              : std::to_string(kSmallIconWidth) + "x" + std::to_string(kSmallIconHeight);
    return MakeFinding(FindingId::kIconSize, {},
                       {PictureFieldName(use), file,
                        std::to_string(width) + "x" + std::to_string(height), expected});
}

std::vector<Diagnostic> CheckScenarioPictures(const Scenario& scenario,
                                              const std::filesystem::path& folder, int bitmap_mode,
                                              const PictureFiles& files,
                                              PictureJudgements* judgements) {
    std::vector<Diagnostic> findings;
    // Each picture file is judged once, at its first use; each layer's place
    // at every use.
    std::map<std::pair<std::u32string, bool>, std::optional<PictureFacts>> judged;
    for (const ImageUse& image : scenario.Images) {
        if (!image.IsFound) continue;
        // Files are matched by case-folded name and by whether the use is a layer: "A.bmp" and
        // "a.bmp" used as pictures are judged once, while the same file used as a picture and as a
        // layer is judged twice.
        const auto key =
            std::make_pair(FoldCase(Utf8ToUnicode(image.FileOnDisk).value_or(U"")), image.IsLayer);
        auto found = judged.find(key);
        if (found == judged.end()) {
            PictureFacts facts;
            const std::string path = PicturePath(folder, image.FileOnDisk);
            const PictureUse use = image.IsLayer ? PictureUse::kLayer : PictureUse::kPicture;
            // With judgements the check goes through Judge and files is not used; the placeless
            // findings all take the place of this first use.
            for (Diagnostic& d :
                 judgements ? judgements->Judge(path, image.File, use, bitmap_mode, &facts)
                            : CheckPictureFile(path, image.File, use, bitmap_mode, &facts, files)) {
                d.Place = image.Place;
                findings.push_back(std::move(d));
            }
            // A width above zero means the file was read and encoded; an unread file is remembered
            // as empty, so its later layer uses are skipped.
            const bool read = facts.Width > 0;
            found = judged.emplace(key, read ? std::optional(facts) : std::nullopt).first;
        }
        // Only layers are tested for position, and only when their file was read.
        if (!image.IsLayer || !found->second) continue;
        const auto x = WholeNumber(image.X), y = WholeNumber(image.Y);
        if (!x || !y) continue;
        const PictureFacts& facts = *found->second;
        // Off screen means starting at or past 160 on either axis, or ending at or before 0: a
        // 32-pixel-wide layer at x -32 ends at 0 and is off, while at x -31 one column shows.
        if (*x >= kScreenSide || *y >= kScreenSide || *x + facts.Width <= 0 ||
            *y + facts.Height <= 0) {
            findings.push_back(MakeFinding(FindingId::kLayerOffScreen, image.Place,
                                           {image.File, image.X, image.Y}));
        }
    }
    return findings;
}

std::vector<Diagnostic> CheckSettingPictures(const CompileSettings& settings,
                                             const std::filesystem::path& folder, bool in_project,
                                             const PictureFiles& files,
                                             PictureJudgements* judgements) {
    struct SettingPicture {
        bool Used;
        const std::string& Name;
        PictureUse Use;
        TextField Field;
    };
    // The small icon is checked whenever it is named; the large icon and the title picture only
    // when their setting is on. Name refers to the settings' own strings.
    const SettingPicture pictures[] = {
        {settings.UseLargeIcon, settings.LargeIconFile, PictureUse::kLargeIcon,
         TextField::LargeIcon},
        {settings.UseTitlePicture, settings.TitlePictureFile, PictureUse::kTitle,
         TextField::TitlePicture},
        {true, settings.SmallIconFile, PictureUse::kSmallIcon, TextField::SmallIcon},
    };
    std::vector<Diagnostic> findings;
    static const std::string kPictureWord = "画像";
    for (const SettingPicture& picture : pictures) {
        const std::string path = PicturePath(folder, picture.Name);
        // Unused or unnamed fields and files that do not exist produce no finding here.
        if (!picture.Used || picture.Name.empty() || !files.exists(path)) continue;
        PictureFacts facts;
        std::vector<Diagnostic> found =
            judgements
                ? judgements->Judge(path, picture.Name, picture.Use, settings.BitmapMode, &facts)
                : CheckPictureFile(path, picture.Name, picture.Use, settings.BitmapMode, &facts,
                                   files);
        // Every use but the title is an icon; the size test expects 32x32 for the large one and
        // 15x9 for the small, and is skipped when facts hold no width because the file was not
        // encoded.
        const bool icon = picture.Use != PictureUse::kTitle;
        const bool launcher_size =
            picture.Use == PictureUse::kLargeIcon
                ? facts.Width == kLargeIconSide && facts.Height == kLargeIconSide
                : facts.Width == kSmallIconWidth && facts.Height == kSmallIconHeight;
        if (icon && facts.Width > 0 && !launcher_size)
            found.push_back(IconSizeWarning(picture.Use, picture.Name, facts.Width, facts.Height));
        for (Diagnostic& d : found) {
            // The findings of the file begin "画像「NAME」"; here they name
            // the field instead.
            if (d.Message.rfind(kPictureWord, 0) == 0)
                d.Message = PictureFieldName(picture.Use) + d.Message.substr(kPictureWord.size());
            // In a project the line is the field's TextField value, its line in the project file;
            // otherwise it is 0, an unplaced finding.
            d.Place.Line = in_project ? static_cast<int32_t>(picture.Field) : 0;
            findings.push_back(std::move(d));
        }
    }
    return findings;
}

}  // namespace kora
