/*
 * Keeps painted map tiles keyed by zoom, column and row, and chooses what to paint next. Cover
 * turns a part of the map into a block of tile indices at a zoom. NextToPaint advances a clock,
 * and Missing finds the bounding block of absent tiles while stamping the held ones with the
 * clock. A painting thread's picture is split by Cut and stored by Add, which then drops the least
 * recently stamped tiles while the total is over kMostPixels. Draw paints whichever tiles of a
 * target are held, and Holds reports whether a block is complete.
 */
#include "ui/map_tiles.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kora {

QRectF MapTiles::Block::Part() const {
    // One tile's side in map units: at zoom 2 a 256-pixel tile spans 128 units.
    const double side = kPixels / zoom;
    return QRectF(col * side, row * side, cols * side, rows * side);
}

MapTiles::Block MapTiles::Cover(const QRectF& part, double zoom) {
    Block block;
    block.zoom = zoom;
    // An empty part or a zoom of zero or less gives a block with no columns or rows.
    if (part.isEmpty() || zoom <= 0) return block;
    const double side = kPixels / zoom;
    // Floor on the start and ceil on the end keep partly covered tiles: a part from 100 to 300 at
    // zoom 1 gives col 0, cols ceil(300/256) - 0 = 2. Negative starts clamp to 0.
    block.col = std::max(0, static_cast<int>(std::floor(part.left() / side)));
    block.row = std::max(0, static_cast<int>(std::floor(part.top() / side)));
    block.cols = static_cast<int>(std::ceil(part.right() / side)) - block.col;
    block.rows = static_cast<int>(std::ceil(part.bottom() / side)) - block.row;
    return block;
}

MapTiles::Block MapTiles::NextToPaint(const Block& sight, const Block& around) {
    // Each call is a new stamp, so tiles touched now are newer than any others, and
    // DropBeyondLimit keeps them.
    ++now_;
    const Block missing = Missing(sight);
    // Missing(around) runs only when the sight has nothing missing, so only then are the around
    // tiles stamped as well.
    return missing.Empty() ? Missing(around) : missing;
}

MapTiles::Block MapTiles::Missing(const Block& wanted) {
    // The box starts inverted so that right < left after the loop means no tile is missing.
    int left = wanted.col + wanted.cols, top = wanted.row + wanted.rows;
    int right = wanted.col - 1, bottom = wanted.row - 1;
    for (int row = wanted.row; row < wanted.row + wanted.rows; ++row) {
        for (int col = wanted.col; col < wanted.col + wanted.cols; ++col) {
            const auto held = tiles_.find(Key(wanted.zoom, col, row));
            if (held != tiles_.end()) {
                held->second.wanted = now_;
                continue;
            }
            left = std::min(left, col);
            right = std::max(right, col);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
    }
    Block missing;
    missing.zoom = wanted.zoom;
    if (right < left) return missing;
    missing.col = left;
    missing.row = top;
    // Missing tiles at (3, 1) and (5, 2) give col 3, row 1, cols 3, rows 2; held tiles inside that
    // box are painted again.
    missing.cols = right - left + 1;
    missing.rows = bottom - top + 1;
    return missing;
}

std::vector<QImage> MapTiles::Cut(const Block& block, const QImage& picture) {
    std::vector<QImage> tiles;
    for (int row = 0; row < block.rows; ++row) {
        for (int col = 0; col < block.cols; ++col)
            tiles.push_back(picture.copy(col * kPixels, row * kPixels, kPixels, kPixels));
    }
    return tiles;
}

void MapTiles::Add(const Block& block, std::vector<QImage> tiles) {
    // A tile count that does not match the block is ignored, and nothing is stored.
    if (tiles.size() != static_cast<size_t>(block.cols) * block.rows) return;
    auto next = tiles.begin();
    for (int row = 0; row < block.rows; ++row) {
        for (int col = 0; col < block.cols; ++col) {
            // operator[] creates the tile or replaces one already held at that key.
            Tile& tile = tiles_[Key(block.zoom, block.col + col, block.row + row)];
            // The images are taken in the same row-by-row order that Cut produces.
            tile.image = std::move(*next++);
            tile.wanted = now_;
        }
    }
    DropBeyondLimit();
}

void MapTiles::DropBeyondLimit() {
    while (HeldPixels() > kMostPixels) {
        // A linear search for the oldest stamp on each pass. If even the oldest tile carries the
        // latest stamp, every tile does, and the loop stops while still over the limit.
        auto oldest = std::min_element(
            tiles_.begin(), tiles_.end(),
            [](const auto& a, const auto& b) { return a.second.wanted < b.second.wanted; });
        // The sight last asked for stays whole.
        if (oldest->second.wanted == now_) return;
        tiles_.erase(oldest);
    }
}

bool MapTiles::Holds(const Block& block) const {
    for (int row = block.row; row < block.row + block.rows; ++row) {
        for (int col = block.col; col < block.col + block.cols; ++col) {
            // Any absent tile gives false; an empty block gives true.
            if (tiles_.count(Key(block.zoom, col, row)) == 0) return false;
        }
    }
    return true;
}

void MapTiles::Draw(QPainter* painter, const QRectF& target, double zoom) const {
    // Only tiles keyed with exactly this zoom value match.
    const Block block = Cover(target, zoom);
    const double side = kPixels / zoom;
    for (int row = block.row; row < block.row + block.rows; ++row) {
        for (int col = block.col; col < block.col + block.cols; ++col) {
            const auto held = tiles_.find(Key(zoom, col, row));
            if (held == tiles_.end()) continue;
            painter->drawImage(QRectF(col * side, row * side, side, side), held->second.image);
        }
    }
}

void MapTiles::Clear() {
    // The clock now_ is not reset, so later stamps stay above every earlier one.
    tiles_.clear();
}

}  // namespace kora
