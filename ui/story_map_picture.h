#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>
#include <mutex>
#include <vector>

class QSvgRenderer;

namespace kora {

// A map's SVG read once, to paint parts of it again at other zooms. The
// renderer is used on one thread at a time, under the lock; the window's
// thread never paints with it.
struct SharedSvg {
    std::mutex lock;
    std::unique_ptr<QSvgRenderer> renderer;
    ~SharedSvg();
};

// A drawn map made ready to show: read, measured and painted into an image
// on the thread that drew it, so the window's thread only shows pictures.
struct MapPicture {
    bool ok = false;
    QSizeF size;                // the map's drawn size
    std::vector<QRectF> boxes;  // item n's box in the drawn map; empty when it has none
    double item_per_point = 1;  // the drawn size of one point of the SVG
    QImage whole;               // the whole map, at whole_zoom
    double whole_zoom = 1;
    std::shared_ptr<SharedSvg> svg;
};

// Reads the SVG and the boxes of items prefix+0 .. prefix+(item_count-1),
// and paints the whole map at its own size, or smaller where that would
// take more than kWholeMapPixels.
MapPicture PrepareMapPicture(const QByteArray& svg, int item_count, const QString& prefix);

// The part of the map (in drawn units) painted at the zoom.
QImage PaintMapPart(SharedSvg& svg, QSizeF map_size, const QRectF& part, double zoom);

// The most pixels the whole map's image takes (four bytes each).
constexpr double kWholeMapPixels = 8e6;

}  // namespace kora
