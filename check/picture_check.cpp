#include "picture_check.h"

#include "bitmap_encoder.h"
#include "bmp_reader.h"
#include "file_helpers.h"

namespace kora {
namespace {

std::string WithThousands(size_t value) {
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
    return digits;
}

// What a file that is not a BMP most likely is, from its first bytes.
std::string KindOf(const std::string& bytes) {
    if (bytes.rfind("\x89PNG", 0) == 0) return "PNG";
    if (bytes.rfind("\xFF\xD8\xFF", 0) == 0) return "JPEG";
    if (bytes.rfind("GIF8", 0) == 0) return "GIF";
    return {};
}

Diagnostic Error(const char* code, std::string message) {
    return Diagnostic{Severity::kError, code, {}, std::move(message), {}, 0};
}

}  // namespace

std::vector<Diagnostic> CheckPictureFile(const std::string& path, const std::string& shown,
                                         PictureUse use, int bitmap_mode, PictureFacts* facts) {
    const std::string name = "画像「" + shown + "」";
    std::string bytes;
    if (const FileStatus read = ReadWholeFile(path, bytes); !read)
        return {Error("E-picture-unreadable", name + "を読めません: " + read.failure.reason)};
    if (bytes.rfind("BM", 0) != 0) {
        const std::string kind = KindOf(bytes);
        Diagnostic d = Error("E-picture-not-bmp", name + "はBMPではありません" +
                                                      (kind.empty() ? "" : " (" + kind + ")"));
        d.Hint = "BMP形式で保存してください";
        return {d};
    }
    auto image = pilrc::ReadBmp(bytes);
    if (!image.IsOk())
        return {Error("E-picture-refused", name + "はリソースコンパイラが読めない形式です: " +
                                               image.GetError().message)};
    const pilrc::RgbImage& picture = image.Value();

    std::string resource;
    if (use == PictureUse::kLargeIcon || use == PictureUse::kSmallIcon) {
        std::vector<pilrc::EncodedBitmap> members;
        for (int depth : {1, 2, 4, 8}) {
            pilrc::BitmapOptions options;
            options.depth = depth;
            options.transparency.kind = pilrc::Transparency::Kind::kIndex;
            auto encoded = pilrc::EncodeBitmap(picture, options);
            if (!encoded.IsOk())
                return {Error("E-picture-refused", name + ": " + encoded.GetError().message)};
            members.push_back(std::move(encoded.Value()));
        }
        resource = pilrc::BitmapFamilyResource(std::move(members));
    } else {
        pilrc::BitmapOptions options;
        options.depth = bitmap_mode == 4 ? 16 : 8;
        options.compression = pilrc::Compression::kIfSmaller;
        if (use == PictureUse::kLayer) {
            options.transparency.kind = pilrc::Transparency::Kind::kColour;
            options.transparency.colour = pilrc::Rgb{255, 0, 255};
        }
        auto encoded = pilrc::EncodeBitmap(picture, options);
        if (!encoded.IsOk())
            return {Error("E-picture-too-big", name + ": " + encoded.GetError().message)};
        resource = pilrc::SingleBitmapResource(encoded.Value());
    }
    if (facts) *facts = PictureFacts{picture.width, picture.height, resource.size()};

    std::vector<Diagnostic> findings;
    if (resource.size() > kResourceByteLimit) {
        Diagnostic d =
            Error("E-picture-too-big", name + "のリソースは " + WithThousands(resource.size()) +
                                           " バイトで、64 KB (65,535 バイト) を超えます");
        d.Hint = "画像を小さくするか、色数を減らしてください";
        findings.push_back(d);
    }
    if (use != PictureUse::kLargeIcon && use != PictureUse::kSmallIcon &&
        (picture.width > kScreenSide || picture.height > kScreenSide)) {
        findings.push_back(Diagnostic{Severity::kWarning,
                                      "W-picture-large",
                                      {},
                                      name + "は " + std::to_string(picture.width) + "x" +
                                          std::to_string(picture.height) +
                                          " で、画面 (160x160) より大きいです",
                                      {},
                                      0});
    }
    return findings;
}

}  // namespace kora
