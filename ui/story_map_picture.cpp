/*
 * Turns an SVG map into what the view shows. The SVG is loaded once into a renderer held by a
 * shared object. The boxes of numbered elements are measured in drawn units, and an overview image
 * is painted. PaintMapPart paints any rectangle of the map at a zoom, taking the shared lock
 * around rendering. The prepared picture carries the renderer, so later tile paintings reuse it.
 */
#include "ui/story_map_picture.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace kora {

// Defined where QSvgRenderer is complete, as the unique_ptr's deletion needs.
SharedSvg::~SharedSvg() = default;

MapPicture PrepareMapPicture(const QByteArray& svg, int item_count, const QString& prefix) {
    MapPicture picture;
    auto shared = std::make_shared<SharedSvg>();
    shared->renderer = std::make_unique<QSvgRenderer>();
    QSvgRenderer& renderer = *shared->renderer;
    // On a failed load the picture stays not ok, and the renderer is discarded with it.
    if (!renderer.load(svg)) return picture;
    picture.size = QSizeF(renderer.defaultSize());

    // Element bounds are in the SVG's user units; the map is drawn at the
    // SVG's own size, which may be in other units.
    const QRectF view_box = renderer.viewBoxF();
    QTransform to_item;
    if (!view_box.isEmpty()) {
        // A point maps to (p - viewBox origin) * scale: a viewBox of -4 -4 200 100 drawn at
        // 400×200 sends (-4, -4) to 0 and (96, 46) to (200, 100).
        to_item.scale(picture.size.width() / view_box.width(),
                      picture.size.height() / view_box.height());
        to_item.translate(-view_box.x(), -view_box.y());
        // Graphviz draws in points: one user unit of the SVG is one point.
        picture.item_per_point = picture.size.height() / view_box.height();
    }
    // A negative count gives no boxes; an item with no element keeps an empty box.
    picture.boxes.assign(std::max(item_count, 0), QRectF());
    for (int i = 0; i < item_count; ++i) {
        const QString id = prefix + QString::number(i);
        if (!renderer.elementExists(id)) continue;
        const QRectF bounds =
            renderer.transformForElement(id).mapRect(renderer.boundsOnElement(id));
        picture.boxes[i] = to_item.mapRect(bounds);
    }

    const double area = picture.size.width() * picture.size.height();
    // A 4000×4000 map is 16e6 pixels, so it gets zoom sqrt(0.5) ≈ 0.707, about 2829×2829 ≈ 8e6
    // pixels.
    picture.whole_zoom = area > kWholeMapPixels ? std::sqrt(kWholeMapPixels / area) : 1.0;
    picture.whole =
        PaintMapPart(*shared, picture.size, QRectF(QPointF(), picture.size), picture.whole_zoom);
    picture.svg = std::move(shared);
    picture.ok = true;
    return picture;
}

QImage PaintMapPart(SharedSvg& svg, QSizeF map_size, const QRectF& part, double zoom) {
    // Rounded up, and at least 1 pixel each way: a part 100.2 wide at zoom 2 gives 201 pixels.
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(part.width() * zoom))),
                       std::max(1, static_cast<int>(std::ceil(part.height() * zoom))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    // A new QImage's pixels are undefined, so white is filled in as the map's background.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    // A map point p lands at (p - part.topLeft()) * zoom, so the part's corner is pixel 0.
    painter.scale(zoom, zoom);
    painter.translate(-part.topLeft());
    std::lock_guard<std::mutex> hold(svg.lock);
    // The whole map is rendered at its drawn size; the transform and the image's bounds keep only
    // the part.
    svg.renderer->render(&painter, QRectF(QPointF(), map_size));
    return image;
}

}  // namespace kora
