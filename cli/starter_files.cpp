/*
 * Builds the files korac new writes for a fresh project: a starter scenario, encoded from UTF-8
 * into Shift-JIS, and three BMP pictures painted in memory. Bmp writes the headers and asks a
 * painting function for each pixel's colour. Landscape supplies that colour for all three
 * pictures, and the large icon adds a white frame around it.
 */
#include "cli/starter_files.h"

#include <cstdint>

#include "platform/shift_jis.h"

namespace kora::cli {
namespace {

struct Colour {
    uint8_t red, green, blue;
};

// Appends the low size bytes of value, least significant first, as the BMP headers require.
void PutLittleEndian(std::string& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// An uncompressed 24-bit BMP, rows bottom-up and padded to four bytes.
template <typename Paint>
std::string Bmp(int width, int height, Paint paint) {
    // Each row is padded to a multiple of four bytes: a width of 15 gives 45 bytes, rounded up to
    // 48. The small icon's 9 rows therefore make 432 pixel bytes and a file of 486 bytes.
    const uint32_t row_size = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t pixel_bytes = row_size * static_cast<uint32_t>(height);
    std::string bytes = "BM";
    PutLittleEndian(bytes, 54 + pixel_bytes, 4);
    PutLittleEndian(bytes, 0, 4);
    // The pixel data starts after the 14-byte file header and the 40-byte info header that follows
    // it.
    PutLittleEndian(bytes, 54, 4);
    PutLittleEndian(bytes, 40, 4);
    PutLittleEndian(bytes, static_cast<uint32_t>(width), 4);
    PutLittleEndian(bytes, static_cast<uint32_t>(height), 4);
    PutLittleEndian(bytes, 1, 2);
    PutLittleEndian(bytes, 24, 2);
    PutLittleEndian(bytes, 0, 4);
    PutLittleEndian(bytes, pixel_bytes, 4);
    PutLittleEndian(bytes, 2835, 4);
    PutLittleEndian(bytes, 2835, 4);
    PutLittleEndian(bytes, 0, 4);
    PutLittleEndian(bytes, 0, 4);
    // Rows are stored bottom-up, so paint's y of 0 is the top row; each pixel goes in blue, green,
    // red order.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Colour c = paint(x, y);
            bytes.push_back(static_cast<char>(c.blue));
            bytes.push_back(static_cast<char>(c.green));
            bytes.push_back(static_cast<char>(c.red));
        }
        bytes.append(row_size - static_cast<uint32_t>(width) * 3, '\0');
    }
    return bytes;
}

constexpr Colour kSky{150, 200, 240};
constexpr Colour kHill{90, 160, 80};
constexpr Colour kWhite{255, 255, 255};

// A green hill under a blue sky, scaled to the picture.
Colour Landscape(int x, int y, int width, int height) {
    // The hill is an ellipse centred on the bottom edge. In the 32x32 icon, the centre column is
    // hill for y of 21 to 31, its lowest eleven rows.
    const int dx = 2 * x - width;
    const int dy = 2 * y - 2 * height;
    const bool on_hill = dx * dx + 4 * dy * dy < width * width * 2;
    return on_hill ? kHill : kSky;
}

}  // namespace

std::string StarterScenario() {
    const char* text =
        "// はじめてのシナリオです。書き方は docs/scenario-language.md にあります。\r\n"
        "#DEFINE 主人公 ミナ\r\n"
        "\r\n"
        ":はじまり\r\n"
        "[主人公]は分かれ道に立っている。\r\n"
        "#二択選択肢 どちらへ行く？ 丘へ行く 引き返す 丘 はじまり\r\n"
        "\r\n"
        ":丘\r\n"
        "#文字消去\r\n"
        "丘の上は風が気持ちいい。おしまい。\r\n"
        "#入力待ち\r\n"
        "#END\r\n";
    // Falls back to an empty scenario if the text cannot be encoded.
    return Utf8ToShiftJis(text).value_or("");
}

std::string StarterPictureBmp(StarterPicture which) {
    switch (which) {
        case StarterPicture::kLargeIcon:
            return Bmp(32, 32, [](int x, int y) {
                const bool frame = x == 0 || y == 0 || x == 31 || y == 31;
                return frame ? kWhite : Landscape(x, y, 32, 32);
            });
        case StarterPicture::kSmallIcon:
            return Bmp(15, 9, [](int x, int y) { return Landscape(x, y, 15, 9); });
        case StarterPicture::kTitle:
            return Bmp(160, 160, [](int x, int y) { return Landscape(x, y, 160, 160); });
    }
    return {};
}

}  // namespace kora::cli
