#pragma once

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTimer>
#include <vector>

#include "ui/drawing_threads.h"
#include "ui/map_tiles.h"
#include "ui/story_map_picture.h"

class QGraphicsRectItem;
class QThread;

namespace kora {

// The drawn story map: scrolls, zooms (Ctrl and the wheel) and reports the
// item under a click or a double click. Item n is the SVG element with the
// id of the map's prefix and n: "scene" n on a full map, "box" n on an overview.
// The view shows images only: the map is read and painted on other threads.
// Zoomed in beyond the whole map's image, the view paints the map in tiles
// at its zoom on a thread, the sight first and then half a screen around
// it, and shows the scaled image of the whole map where a tile is missing.
class StoryMapView : public QGraphicsView {
    Q_OBJECT

  public:
    explicit StoryMapView(QWidget* parent = nullptr);
    // Waits for a painting still under way.
    ~StoryMapView() override;

    // Shows the map; false, and the view emptied, when its SVG could not be read.
    bool ShowMap(MapPicture picture);
    void Clear();

    void ZoomIn();
    void ZoomOut();
    // The whole map in the window, never enlarged beyond its own size and
    // never shrunk below ReadableZoom: a map larger than that scrolls, with
    // the home item (or the map's top) in sight.
    void FitToWindow();
    // The item Fit keeps in sight when the whole map does not fit; -1 for the map's top.
    void SetHomeItem(int item) { home_item_ = item; }
    // The smallest zoom at which the map's main text is still readable.
    double ReadableZoom() const;
    double Zoom() const { return transform().m11(); }
    // Whether all in sight is shown as sharp as the zoom allows (no scaled
    // image anywhere); SightPainted follows each painting of tiles.
    bool SightIsSharp() const;
    // Whether tiles are being painted or are about to be.
    bool PaintingTiles() const { return painting_ || look_again_.isActive(); }

    // The scene whose box holds the point of the view; -1 for none.
    int SceneAt(const QPoint& view_point) const;
    // The scene's box in the canvas; empty when it has none.
    QRectF SceneBox(int scene) const;
    // Frames the scene and scrolls it into sight; -1 removes the frame.
    void MarkScene(int scene);

  signals:
    void SceneClicked(int scene);
    void SceneDoubleClicked(int scene);
    void SightPainted();

  protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    class MapItem;

    void ZoomBy(double factor);
    void PaintTilesSoon();
    void PaintTiles();
    QRectF Sight() const;

    QTimer look_again_;  // the sight moved: what it needs is worked out once per pass
    QGraphicsScene canvas_;
    MapItem* map_ = nullptr;
    std::shared_ptr<SharedSvg> svg_;
    MapTiles tiles_;
    bool painting_ = false;
    int picture_generation_ = 0;
    DrawingThreads threads_;
    QGraphicsRectItem* mark_ = nullptr;
    std::vector<QRectF> boxes_;
    double item_per_point_ = 1;  // the drawn size of one point of the SVG
    int home_item_ = -1;
    QPoint pressed_at_;
};

}  // namespace kora
