/*
 * Turns the BMP reader's English refusal, together with the file's own header bytes, into a
 * Japanese reason and a hint for saving the picture again. Two cases are recognised from the bytes
 * before the reader's words are consulted: a 12-byte header and RLE compression. Every other case
 * matches the reader message against a table and fills in the first number the message holds. A
 * message that matches nothing is passed through after a Japanese lead-in, with no hint.
 */
#include "check/bmp_reasons.h"

#include <cstdint>

namespace kora {
namespace {

// Size of the BMP file header; the info header starts at this offset, and its first 32-bit value
// is its own size.
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kOs2HeaderSize = 12;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;

// Little-endian 32-bit value at offset, read byte by byte; there is no bounds check, so callers
// test the length first. Bytes 0C 00 00 00 give 12.
uint32_t U32At(std::string_view bytes, size_t offset) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return value;
}

// The first run of digits in the text, with the "x" and digits after it
// ("24x24"); empty when there is none.
std::string NumberIn(std::string_view text) {
    const size_t start = text.find_first_of("0123456789");
    if (start == std::string_view::npos) return {};
    // For "bitmap 200x300 is too large" the run starts at the 2 and stops at the space, giving
    // "200x300"; when nothing follows the run, end is npos and substr takes the rest.
    const size_t end = text.find_first_not_of("0123456789x", start);
    return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
}

constexpr const char* kSaveUncompressed =
    "圧縮しないBMP（Windows 形式、RGB）で保存し直してください。ImageMagick なら "
    "convert 元.bmp -compress None BMP3:先.bmp、ペイントなら「名前を付けて保存」で"
    "24 ビットのビットマップを選びます";

}  // namespace

// The OS/2 test runs before the compression test because a 12-byte header has no compression field
// at offset 30, which lies 16 bytes into the longer info headers.
BmpReason JapaneseBmpReason(std::string_view file, std::string_view reader_message) {
    // Needs 18 bytes: the file header plus the 4-byte header size.
    if (file.size() >= kFileHeaderSize + 4 && U32At(file, kFileHeaderSize) == kOs2HeaderSize)
        return {"OS/2 形式のBMPで、リソースコンパイラは読めません", kSaveUncompressed};
    // 34 bytes cover the 4-byte value at offset 30.
    if (file.size() >= 34) {
        const uint32_t compression = U32At(file, 30);
        // Only RLE8 and RLE4 are named here; other compression values fall through to the table,
        // whose "compression type" entry shows the reader's number.
        if (compression == kRle8 || compression == kRle4)
            return {std::string("RLE圧縮 (") + (compression == kRle8 ? "RLE8" : "RLE4") +
                        ") のBMPで、リソースコンパイラは読めません",
                    kSaveUncompressed};
    }
    // The reader's other reasons, by the words that say them.
    struct Reason {
        std::string_view english;
        const char* japanese;  // "%" stands for the number of the reason
        const char* hint;
    };
    // Searched in order, and the first entry whose English words occur anywhere in the message
    // wins, so an entry placed after a broader one that also matches its messages is never
    // reached.
    static constexpr Reason kReasons[] = {
        {"compression type", "圧縮形式 % のBMPで、リソースコンパイラは読めません",
         kSaveUncompressed},
        {"unknown BMP header size", "ヘッダーの大きさ % のBMPで、リソースコンパイラは読めません",
         kSaveUncompressed},
        {"too large for a Palm OS bitmap", "% で、パームのビットマップには大きすぎます",
         "画像を小さくしてください"},
        {"invalid size", "大きさ % が正しくありません", "画像を保存し直してください"},
        {"bits per pixel is not supported", "1 画素 % ビットで、リソースコンパイラは読めません",
         "1・4・8・16・24・32 ビットのどれかで保存してください"},
        {"bit fields need", "ビットフィールドを 16・32 ビット以外で使っています",
         "24 ビットのBMPで保存し直してください"},
        {"colour masks are truncated", "色マスクが途中で切れています",
         "画像を保存し直してください"},
        {"the colour table has", "カラーテーブルの項目数 (%) が正しくありません",
         "画像を保存し直してください"},
        {"colour table is truncated", "カラーテーブルが途中で切れています",
         "画像を保存し直してください"},
        {"points into the header", "画素データの位置がヘッダーの中を指しています",
         "画像を保存し直してください"},
        {"pixel data is truncated", "画素データが途中で切れています", "画像を保存し直してください"},
        {"beyond the colour table", "カラーテーブルにない色番号 % を使っています",
         "画像を保存し直してください"},
        {"header is truncated", "ヘッダーが途中で切れています", "画像を保存し直してください"},
        {"not a BMP file", "BMPとして読めません（短すぎるか壊れています）",
         "画像を保存し直してください"},
    };
    for (const Reason& reason : kReasons) {
        if (reader_message.find(reason.english) == std::string_view::npos) continue;
        std::string message = reason.japanese;
        // Only the first "%" is replaced; entries without one ignore the number, and a message
        // without digits leaves an empty gap.
        if (const size_t mark = message.find('%'); mark != std::string::npos)
            message.replace(mark, 1, NumberIn(reader_message));
        return {message, reason.hint};
    }
    // Unmatched messages are shown in English after a Japanese lead-in, with an empty hint.
    return {"リソースコンパイラが読めない形式です: " + std::string(reader_message), {}};
}

}  // namespace kora
