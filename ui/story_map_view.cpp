#include "ui/story_map_view.h"

#include <QGraphicsItem>
#include <QGraphicsRectItem>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QThread>
#include <QWheelEvent>
#include <algorithm>

#include "storymap/dot_writer.h"
#include "ui/background_thread.h"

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
// The part in sight is painted again this long after the last zoom or scroll.
constexpr int kSettleMs = 150;
// The most pixels of the part painted at the view's zoom: the sight and a
// margin around it, or the sight alone where that would take more.
constexpr double kSightPixels = 8e6;

// Draws the part of an image that holds the target rectangle of the map,
// the image showing the map's part at zoom.
void DrawPart(QPainter* painter, const QRectF& target, const QImage& image, const QRectF& part,
              double zoom) {
    const QRectF shown = target & part;
    if (shown.isEmpty()) return;
    const QRectF source((shown.topLeft() - part.topLeft()) * zoom, shown.size() * zoom);
    painter->drawImage(shown, image, source);
}

}  // namespace

// The map as images: the whole map at a small zoom, and over it the part
// last in sight at the zoom it was seen at.
class StoryMapView::MapItem : public QGraphicsItem {
  public:
    explicit MapItem(MapPicture picture) : picture_(std::move(picture)) {
        setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
    }

    QRectF boundingRect() const override { return QRectF(QPointF(), picture_.size); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) override {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF target = option->exposedRect & boundingRect();
        DrawPart(painter, target, picture_.whole, boundingRect(), picture_.whole_zoom);
        if (!sight_.isNull()) DrawPart(painter, target, sight_, sight_part_, sight_zoom_);
    }

    double WholeZoom() const { return picture_.whole_zoom; }

    void SetSight(QImage image, const QRectF& part, double zoom) {
        sight_ = std::move(image);
        sight_part_ = part;
        sight_zoom_ = zoom;
        update();
    }

  private:
    MapPicture picture_;
    QImage sight_;
    QRectF sight_part_;
    double sight_zoom_ = 1;
};

StoryMapView::StoryMapView(QWidget* parent) : QGraphicsView(parent) {
    setObjectName("MapView");
    setScene(&canvas_);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setBackgroundBrush(Qt::white);
    settled_.setSingleShot(true);
    settled_.setInterval(kSettleMs);
    connect(&settled_, &QTimer::timeout, this, [this] { PaintSight(); });
}

StoryMapView::~StoryMapView() {
    threads_.WaitForAll();
    // Leaving the canvas scrolls the view: nothing is to be painted any more.
    map_ = nullptr;
    settled_.stop();
    setScene(nullptr);
}

void StoryMapView::Clear() {
    canvas_.clear();
    map_ = nullptr;
    svg_.reset();
    ++picture_generation_;
    settled_.stop();
    mark_ = nullptr;
    boxes_.clear();
    item_per_point_ = 1;
    home_item_ = -1;
}

bool StoryMapView::ShowMap(MapPicture picture) {
    Clear();
    if (!picture.ok) return false;
    boxes_ = std::move(picture.boxes);
    item_per_point_ = picture.item_per_point;
    svg_ = std::move(picture.svg);
    map_ = new MapItem(std::move(picture));
    canvas_.addItem(map_);
    canvas_.setSceneRect(map_->boundingRect());
    PaintSightSoon();
    return true;
}

void StoryMapView::PaintSightSoon() {
    if (map_ != nullptr) settled_.start();
}

// Paints the part in sight at the view's zoom on a thread of its own, one
// painting at a time; a request made meanwhile paints again after it.
void StoryMapView::PaintSight() {
    if (map_ == nullptr) return;
    const double zoom = Zoom();
    // The whole map's image is as sharp as the view can show.
    if (zoom <= map_->WholeZoom() * 1.001) return;
    if (painting_) {
        paint_again_ = true;
        return;
    }
    const QRectF map = map_->boundingRect();
    const QRectF seen = mapToScene(viewport()->rect()).boundingRect() & map;
    if (seen.isEmpty()) return;
    QRectF part =
        seen.adjusted(-seen.width() / 2, -seen.height() / 2, seen.width() / 2, seen.height() / 2) &
        map;
    if (part.width() * part.height() * zoom * zoom > kSightPixels) part = seen;
    if (seen.width() * seen.height() * zoom * zoom > kSightPixels) return;
    painting_ = true;
    const int generation = picture_generation_;
    QThread* thread =
        CreateBackgroundThread([this, svg = svg_, size = map.size(), part, zoom, generation] {
            QImage image = PaintMapPart(*svg, size, part, zoom);
            QMetaObject::invokeMethod(
                this,
                [this, image = std::move(image), part, zoom, generation]() mutable {
                    painting_ = false;
                    if (generation == picture_generation_ && map_ != nullptr)
                        map_->SetSight(std::move(image), part, zoom);
                    if (paint_again_) {
                        paint_again_ = false;
                        PaintSight();
                    }
                },
                Qt::QueuedConnection);
        });
    threads_.Start(this, thread);
}

void StoryMapView::ZoomBy(double factor) {
    const double zoom = std::clamp(Zoom() * factor, kSmallestZoom, kLargestZoom);
    setTransform(QTransform::fromScale(zoom, zoom));
    PaintSightSoon();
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
    PaintSightSoon();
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

void StoryMapView::scrollContentsBy(int dx, int dy) {
    QGraphicsView::scrollContentsBy(dx, dy);
    PaintSightSoon();
}

void StoryMapView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    PaintSightSoon();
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
