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
// The most pixels of the part around the sight painted ahead of a scroll
// (the sight alone is painted up to kWholeMapPixels).
constexpr double kAroundPixels = 12e6;

}  // namespace

// The map as images: the whole map at a small zoom, and over it the tiles
// painted at the zoom it is shown at.
class StoryMapView::MapItem : public QGraphicsItem {
  public:
    MapItem(MapPicture picture, const MapTiles& tiles)
        : picture_(std::move(picture)), tiles_(tiles) {
        setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
    }

    QRectF boundingRect() const override { return QRectF(QPointF(), picture_.size); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) override {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF target = option->exposedRect & boundingRect();
        if (target.isEmpty()) return;
        const QRectF source(target.topLeft() * picture_.whole_zoom,
                            target.size() * picture_.whole_zoom);
        painter->drawImage(target, picture_.whole, source);
        tiles_.Draw(painter, target, painter->worldTransform().m11());
    }

    double WholeZoom() const { return picture_.whole_zoom; }

  private:
    MapPicture picture_;
    const MapTiles& tiles_;
};

StoryMapView::StoryMapView(QWidget* parent) : QGraphicsView(parent) {
    setObjectName("MapView");
    setScene(&canvas_);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setBackgroundBrush(Qt::white);
    look_again_.setSingleShot(true);
    look_again_.setInterval(0);
    connect(&look_again_, &QTimer::timeout, this, [this] { PaintTiles(); });
}

StoryMapView::~StoryMapView() {
    threads_.WaitForAll();
    // Leaving the canvas scrolls the view: nothing is to be painted any more.
    map_ = nullptr;
    look_again_.stop();
    setScene(nullptr);
}

void StoryMapView::Clear() {
    canvas_.clear();
    map_ = nullptr;
    // A large map's SVG document takes a while to take apart: the view's
    // reference goes on a thread (a painting under way may hold the last).
    if (svg_) {
        threads_.Start(this,
                       CreateBackgroundThread([svg = std::move(svg_)]() mutable { svg.reset(); }));
    }
    svg_.reset();
    tiles_.Clear();
    ++picture_generation_;
    look_again_.stop();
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
    map_ = new MapItem(std::move(picture), tiles_);
    canvas_.addItem(map_);
    canvas_.setSceneRect(map_->boundingRect());
    PaintTilesSoon();
    return true;
}

void StoryMapView::PaintTilesSoon() {
    if (map_ != nullptr) look_again_.start();
}

QRectF StoryMapView::Sight() const {
    if (map_ == nullptr) return {};
    return mapToScene(viewport()->rect()).boundingRect() & map_->boundingRect();
}

bool StoryMapView::SightIsSharp() const {
    if (map_ == nullptr || Zoom() <= map_->WholeZoom() * 1.001) return true;
    return tiles_.Holds(MapTiles::Cover(Sight(), Zoom()));
}

// Paints the tiles the sight needs next on a thread of its own, one painting
// at a time; each painting, once shown, looks again for what is missing.
void StoryMapView::PaintTiles() {
    if (map_ == nullptr || painting_) return;
    const double zoom = Zoom();
    // The whole map's image is as sharp as the view can show.
    if (zoom <= map_->WholeZoom() * 1.001) return;
    const QRectF map = map_->boundingRect();
    const QRectF seen = Sight();
    if (seen.isEmpty()) return;
    const MapTiles::Block sight = MapTiles::Cover(seen, zoom);
    MapTiles::Block around = MapTiles::Cover(
        seen.adjusted(-seen.width() / 2, -seen.height() / 2, seen.width() / 2, seen.height() / 2) &
            map,
        zoom);
    if (around.Pixels() > kAroundPixels) around = sight;
    const MapTiles::Block block = tiles_.NextToPaint(sight, around);
    if (block.Empty() || block.Pixels() > kWholeMapPixels) return;
    painting_ = true;
    const int generation = picture_generation_;
    QThread* thread =
        CreateBackgroundThread([this, svg = svg_, size = map.size(), block, generation]() mutable {
            std::vector<QImage> tiles =
                MapTiles::Cut(block, PaintMapPart(*svg, size, block.Part(), block.zoom));
            svg.reset();  // where it was the last, taken apart here
            QMetaObject::invokeMethod(
                this,
                [this, tiles = std::move(tiles), block, generation]() mutable {
                    painting_ = false;
                    if (generation != picture_generation_ || map_ == nullptr) return;
                    tiles_.Add(block, std::move(tiles));
                    map_->update(block.Part());
                    emit SightPainted();
                    PaintTiles();
                },
                Qt::QueuedConnection);
        });
    threads_.Start(this, thread);
}

void StoryMapView::ZoomBy(double factor) {
    const double zoom = std::clamp(Zoom() * factor, kSmallestZoom, kLargestZoom);
    setTransform(QTransform::fromScale(zoom, zoom));
    PaintTilesSoon();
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
    PaintTilesSoon();
    // Fitting moves the view up to three times; it is drawn once, after.
    viewport()->setUpdatesEnabled(false);
    [this] {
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
    }();
    viewport()->setUpdatesEnabled(true);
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
    PaintTilesSoon();
}

void StoryMapView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    PaintTilesSoon();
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
