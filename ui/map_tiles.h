#pragma once

#include <QImage>
#include <QRectF>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

class QPainter;

namespace kora {

// The map painted at a zoom in square tiles of kPixels by kPixels, kept for
// scrolling back and forth: a scroll needs only the tiles it brings into
// sight, and the view shows every tile it has at once. The tiles of the
// sight last asked for are kept; the others are dropped, least recently
// wanted first, beyond kMostPixels.
class MapTiles {
  public:
    static constexpr int kPixels = 256;
    // 64 MB of tiles at four bytes a pixel.
    static constexpr double kMostPixels = 16e6;

    // The tiles [col, col + cols) × [row, row + rows) at a zoom.
    struct Block {
        double zoom = 1;
        int col = 0;
        int row = 0;
        int cols = 0;
        int rows = 0;

        bool Empty() const { return cols <= 0 || rows <= 0; }
        // The part of the map the block shows, in the map's units.
        QRectF Part() const;
        double Pixels() const { return double(cols) * rows * kPixels * kPixels; }
    };

    // The block of tiles at the zoom that holds the part of the map.
    static Block Cover(const QRectF& part, double zoom);

    // What to paint next for a look at the map: the smallest block that
    // holds every tile of the sight not painted yet, or, once the sight is
    // whole, every such tile of the part around it where a scroll goes
    // next; empty when both are whole. The tiles of both count as just wanted.
    Block NextToPaint(const Block& sight, const Block& around);
    // The block's picture (its Part() painted at its zoom) cut into its
    // tiles, row by row: the work of a painting thread.
    static std::vector<QImage> Cut(const Block& block, const QImage& picture);
    // Takes the block's tiles as Cut gives them.
    void Add(const Block& block, std::vector<QImage> tiles);
    // Whether every tile of the block is painted.
    bool Holds(const Block& block) const;
    // Draws the tiles at the zoom that meet the target part of the map.
    void Draw(QPainter* painter, const QRectF& target, double zoom) const;
    void Clear();
    double HeldPixels() const { return double(tiles_.size()) * kPixels * kPixels; }

  private:
    using Key = std::tuple<double, int, int>;  // zoom, column, row
    struct Tile {
        QImage image;
        uint64_t wanted = 0;  // when last wanted
    };

    Block Missing(const Block& wanted);
    void DropBeyondLimit();

    std::map<Key, Tile> tiles_;
    uint64_t now_ = 0;
};

}  // namespace kora
