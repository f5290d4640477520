#include "ui/story_map_view.h"

#include <QGraphicsRectItem>
#include <QGraphicsSvgItem>
#include <QMouseEvent>
#include <QSvgRenderer>
#include <QWheelEvent>
#include <algorithm>

#include "storymap/dot_writer.h"

namespace kora {
namespace {

constexpr double kZoomStep = 1.25;
constexpr double kSmallestZoom = 0.02;
constexpr double kLargestZoom = 8.0;
// A press and release further apart than this drag the map instead of clicking.
constexpr int kClickSlack = 4;
// Fit stops shrinking where the names of scenes would be smaller than this
// many pixels: Japanese text below it no longer reads.
constexpr double kReadableTextPixels = 10;

}  // namespace

StoryMapView::StoryMapView(QWidget* parent) : QGraphicsView(parent) {
    setObjectName("MapView");
    setScene(&canvas_);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setBackgroundBrush(Qt::white);
    renderer_ = new QSvgRenderer(this);
}

void StoryMapView::Clear() {
    canvas_.clear();
    map_ = nullptr;
    mark_ = nullptr;
    boxes_.clear();
    item_per_point_ = 1;
    home_item_ = -1;
}

bool StoryMapView::ShowMap(const QByteArray& svg, int item_count, const QString& prefix) {
    Clear();
    if (!renderer_->load(svg)) return false;
    map_ = new QGraphicsSvgItem;
    map_->setSharedRenderer(renderer_);
    canvas_.addItem(map_);
    canvas_.setSceneRect(map_->boundingRect());

    // Element bounds are in the SVG's user units; the item is drawn at the
    // SVG's own size, which may be in other units.
    const QRectF view_box = renderer_->viewBoxF();
    const QRectF drawn = map_->boundingRect();
    QTransform to_item;
    if (!view_box.isEmpty()) {
        to_item.scale(drawn.width() / view_box.width(), drawn.height() / view_box.height());
        to_item.translate(-view_box.x(), -view_box.y());
        // Graphviz draws in points: one user unit of the SVG is one point.
        item_per_point_ = drawn.height() / view_box.height();
    }
    boxes_.assign(item_count, QRectF());
    for (int i = 0; i < item_count; ++i) {
        const QString id = prefix + QString::number(i);
        if (!renderer_->elementExists(id)) continue;
        const QRectF bounds =
            renderer_->transformForElement(id).mapRect(renderer_->boundsOnElement(id));
        boxes_[i] = to_item.mapRect(bounds);
    }
    return true;
}

void StoryMapView::ZoomBy(double factor) {
    const double zoom = std::clamp(Zoom() * factor, kSmallestZoom, kLargestZoom);
    setTransform(QTransform::fromScale(zoom, zoom));
}

void StoryMapView::ZoomIn() {
    ZoomBy(kZoomStep);
}

void StoryMapView::ZoomOut() {
    ZoomBy(1 / kZoomStep);
}

double StoryMapView::ReadableZoom() const {
    const double text_pixels = storymap::kMapFontSize * item_per_point_;
    return std::min(1.0, kReadableTextPixels / text_pixels);
}

void StoryMapView::FitToWindow() {
    if (map_ == nullptr) return;
    fitInView(map_, Qt::KeepAspectRatio);
    if (Zoom() > 1) setTransform(QTransform());
    const double readable = ReadableZoom();
    if (Zoom() >= readable) return;
    setTransform(QTransform::fromScale(readable, readable));
    const QRectF home = SceneBox(home_item_);
    if (!home.isEmpty()) {
        centerOn(home.center());
        return;
    }
    const QRectF map = map_->boundingRect();
    const QRectF seen = mapToScene(viewport()->rect()).boundingRect();
    centerOn(map.center().x(), map.top() + seen.height() / 2);
}

int StoryMapView::SceneAt(const QPoint& view_point) const {
    const QPointF at = mapToScene(view_point);
    for (size_t i = 0; i < boxes_.size(); ++i) {
        if (boxes_[i].contains(at)) return static_cast<int>(i);
    }
    return -1;
}

QRectF StoryMapView::SceneBox(int scene) const {
    if (scene < 0 || scene >= static_cast<int>(boxes_.size())) return {};
    return boxes_[scene];
}

void StoryMapView::MarkScene(int scene) {
    delete mark_;
    mark_ = nullptr;
    const QRectF box = SceneBox(scene);
    if (box.isEmpty()) return;
    mark_ = canvas_.addRect(box.adjusted(-4, -4, 4, 4), QPen(QColor("#e91e63"), 3));
    mark_->setZValue(1);
    ensureVisible(box);
}

void StoryMapView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    const int steps = event->angleDelta().y();
    if (steps > 0) ZoomIn();
    if (steps < 0) ZoomOut();
    event->accept();
}

void StoryMapView::mousePressEvent(QMouseEvent* event) {
    pressed_at_ = event->position().toPoint();
    QGraphicsView::mousePressEvent(event);
}

void StoryMapView::mouseReleaseEvent(QMouseEvent* event) {
    QGraphicsView::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || (at - pressed_at_).manhattanLength() > kClickSlack)
        return;
    const int scene = SceneAt(at);
    if (scene >= 0) emit SceneClicked(scene);
}

void StoryMapView::mouseDoubleClickEvent(QMouseEvent* event) {
    QGraphicsView::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const int scene = SceneAt(event->position().toPoint());
    if (scene >= 0) emit SceneDoubleClicked(scene);
}

}  // namespace kora
