// The story map window: the map drawn from what the reader gives, a click on
// a scene and what it shows, zoom, fitting, and drawing again when the
// source changes or cannot be read; a large story's overview and a box's
// detail; a window that answers while the map is drawn.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <atomic>
#include <functional>
#include <future>

#include "tests/storymap/story_fixture.h"
#include "tests/ui/window_harness.h"
#include "ui/map_tiles.h"
#include "ui/story_map_picture.h"
#include "ui/story_map_view.h"
#include "ui/story_map_window.h"

using namespace kora;
using namespace kora::storymap;
using kora::storymap::MapKind;

namespace {

QStringList Entries(const QListWidget& list) {
    QStringList entries;
    for (int i = 0; i < list.count(); ++i) entries << list.item(i)->text();
    return entries;
}

// A reader that gives the fixture story, or a failure, and counts its reads.
struct FakeReader {
    // Atomic because the window calls the reader on its drawing thread while the test reads the
    // count on the main thread.
    std::atomic<int> reads = 0;
    // An empty failure means success; only a successful reading carries the graph, and the tests
    // change either field between draws.
    std::string failure;
    StoryGraph graph = fixture::SmallStory();
    StoryReading operator()(const std::string&) {
        ++reads;
        StoryReading reading;
        reading.ok = failure.empty();
        reading.failure = failure;
        if (reading.ok) reading.graph = graph;
        return reading;
    }
};

// Draws the whole story again and waits until the map is shown.
void Draw(StoryMapWindow& window) {
    // The spy is set up before Refresh so that a MapDrawn emitted quickly is not missed; the wait
    // allows up to 20 seconds.
    QSignalSpy drawn(&window, &StoryMapWindow::MapDrawn);
    window.Refresh();
    QVERIFY(drawn.wait(20000));
}

// The box is scrolled into view first, so that its centre maps to a point inside the viewport.
void DoubleClickItem(StoryMapView& view, int item) {
    view.ensureVisible(view.SceneBox(item));
    const QPoint at = view.mapFromScene(view.SceneBox(item).center());
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Scenes that fork two ways and join again, count times: nothing folds
// into runs, so a long one is drawn as an overview.
StoryGraph Forks(int count) {
    StoryGraph graph;
    for (int i = 0; i < count; ++i) {
        graph.Scenes.push_back(fixture::Scene("s" + std::to_string(i), i + 1));
    }
    graph.Scenes[0].Start = true;
    for (int i = 0; i + 2 < count; ++i) {
        graph.Edges.push_back(fixture::Edge(i, i + 1, EdgeKind::kChoice, "a"));
        graph.Edges.push_back(fixture::Edge(i, i + 2, EdgeKind::kChoice, "b"));
    }
    return graph;
}

// A map too large for the whole map's image to be painted at its own size:
// a grid of small numbered boxes, fine lines and text that blur when scaled.
QByteArray LargeGridSvg() {
    // The viewBox is 4000 × 3000 and each cell is 80 × 50, giving 50 columns by 60 rows; each
    // label is x * 10 + y, e.g. 850 for the cell at 80, 50.
    QByteArray svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='4000pt' height='3000pt' "
        "viewBox='0 0 4000 3000'><rect width='4000' height='3000' fill='white'/>";
    for (int y = 0; y < 3000; y += 50) {
        for (int x = 0; x < 4000; x += 80) {
            svg += QString(
                       "<rect x='%1' y='%2' width='70' height='40' fill='none' stroke='black' "
                       "stroke-width='0.7'/><text x='%3' y='%4' font-size='11'>%5</text>")
                       .arg(x + 2)
                       .arg(y + 2)
                       .arg(x + 6)
                       .arg(y + 26)
                       .arg(x * 10 + y)
                       .toUtf8();
        }
    }
    return svg + "</svg>";
}

// The share of the view's pixels that differ from the map painted directly
// at the view's zoom (more than a little in some colour).
double ShareUnlikeDirectPainting(StoryMapView& view, SharedSvg& svg, QSizeF size) {
    // The grab is converted to premultiplied ARGB, the format in which the direct painting is
    // compared.
    const QImage shown =
        view.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The part of the scene on screen starts at the viewport's top-left scene point and spans the
    // viewport's pixels divided by the zoom, e.g. 500 × 400 pixels at zoom 0.5 cover 1000 × 800 of
    // the scene.
    const QRectF part(view.mapToScene(QPoint(0, 0)), QSizeF(shown.size()) / view.Zoom());
    const QImage direct = PaintMapPart(svg, size, part, view.Zoom());
    long unlike = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y), b = direct.pixel(x, y);
            // A pixel counts as unlike only when some colour channel differs by more than 32, so
            // small differences along anti-aliased edges are allowed; alpha is not compared.
            if (qAbs(qRed(a) - qRed(b)) > 32 || qAbs(qGreen(a) - qGreen(b)) > 32 ||
                qAbs(qBlue(a) - qBlue(b)) > 32)
                ++unlike;
        }
    }
    return double(unlike) / (shown.width() * shown.height());
}

void ClickScene(StoryMapView& view, int scene) {
    view.ensureVisible(view.SceneBox(scene));
    const QPoint at = view.mapFromScene(view.SceneBox(scene).center());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// A delta of 120 is one wheel notch, sent at the viewport's centre with Ctrl held.
void CtrlWheel(StoryMapView& view, int delta) {
    const QPointF at = view.viewport()->rect().center();
    QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
}

}  // namespace

class StoryMapWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void drawsEverySceneOfTheStory();
    void clickingASceneShowsItAndItsNeighbours();
    void choosingFromTheListsMovesToThatScene();
    void zoomsWithControlAndWheelAndKeys();
    void fitsALargeMapIntoTheWindow();
    void sceneColumnShowsHiddenBlanks();
    void drawsAgainWhenTheSourceChanges();
    void showsWhyThereIsNoMap();
    void mainWindowCommandMapsTheProjectSource();
    void largeStoryIsAnOverviewWhoseBoxesOpenTheirDetail();
    void answersAndClosesWhileTheMapIsDrawn();
    void sightTurnsSharpAfterZoomAndScroll();
    void tilesBeyondTheLimitGoLeastRecentlyWantedFirst();
};

void StoryMapWindowTest::drawsEverySceneOfTheStory() {
    FakeReader reader;
    // FakeReader holds an atomic and cannot be copied, so std::ref passes it by reference; this
    // also lets the test read its count and change its graph afterwards.
    StoryMapWindow window([] { return std::string("/novel/story.txt"); }, std::ref(reader));
    Draw(window);
    QCOMPARE(reader.reads.load(), 1);
    QCOMPARE(window.MapStatus->text(), QString::fromUtf8("8 シーン"));
    // The title shows only the source's file name, not its folder.
    QCOMPARE(window.windowTitle(), QString::fromUtf8("ストーリーマップ - story.txt"));
    // Every scene has its own box, and no two boxes share a point.
    for (int i = 0; i < 8; ++i) {
        const QRectF box = window.MapView->SceneBox(i);
        QVERIFY2(!box.isEmpty(), qPrintable(QString::number(i)));
        // Each pair is checked once, because j only runs below i.
        for (int j = 0; j < i; ++j) QVERIFY(!box.intersects(window.MapView->SceneBox(j)));
    }
}

void StoryMapWindowTest::clickingASceneShowsItAndItsNeighbours() {
    FakeReader reader;
    StoryMapWindow window([] { return std::string("story.txt"); }, std::ref(reader));
    // The window is shown so that clicks reach the view's viewport.
    window.show();
    Draw(window);
    QCOMPARE(window.SceneTitle->text(),
             QString::fromUtf8("シーンをクリックすると、ここに詳しく出ます。"));
    // Scene 7 has two scenes leading to it and two leading from it, each listed as its label and
    // line number.
    ClickScene(*window.MapView, 7);
    QCOMPARE(window.ChosenScene(), 7);
    QCOMPARE(window.SceneTitle->text(), QString::fromUtf8("丘 (80行目)"));
    QCOMPARE(Entries(*window.ScenesLeadingTo), QStringList({QString::fromUtf8("タイトル (8行目)"),
                                                            QString::fromUtf8("海 (50行目)")}));
    QCOMPARE(Entries(*window.ScenesLeadingFrom),
             QStringList({QString::fromUtf8("家 (22行目)"), QString::fromUtf8("海 (50行目)")}));

    ClickScene(*window.MapView, 0);
    QCOMPARE(window.SceneTitle->text(), QString::fromUtf8("タイトル (8行目)"));
    QCOMPARE(window.SceneFirstText->text(), QString::fromUtf8("ようこそ。これは小さな物語です。"));
    // The start scene has nothing leading to it.
    QCOMPARE(Entries(*window.ScenesLeadingTo), QStringList());
}

void StoryMapWindowTest::choosingFromTheListsMovesToThatScene() {
    FakeReader reader;
    StoryMapWindow window([] { return std::string("story.txt"); }, std::ref(reader));
    window.show();
    Draw(window);
    window.ChooseScene(2);
    QCOMPARE(
        Entries(*window.ScenesLeadingFrom),
        QStringList({QString::fromUtf8("(自動分割) (40行目)"), QString::fromUtf8("結末 (60行目)"),
                     QString::fromUtf8("鳴き声 (70行目)")}));
    QListWidgetItem* ending = window.ScenesLeadingFrom->item(1);
    // Emitting the list's itemClicked signal stands in for a click; entry 1, the ending, is scene
    // 5.
    window.ScenesLeadingFrom->itemClicked(ending);
    QCOMPARE(window.ChosenScene(), 5);
    QCOMPARE(window.SceneTitle->text(), QString::fromUtf8("結末 (60行目)"));
}

void StoryMapWindowTest::zoomsWithControlAndWheelAndKeys() {
    FakeReader reader;
    StoryMapWindow window([] { return std::string("story.txt"); }, std::ref(reader));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Draw(window);
    const double start = window.MapView->Zoom();
    // One notch in zooms by more than 1.2 times, and one notch out returns to the starting zoom
    // within 1e-9.
    CtrlWheel(*window.MapView, 120);
    QVERIFY(window.MapView->Zoom() > start * 1.2);
    CtrlWheel(*window.MapView, -120);
    QVERIFY(qAbs(window.MapView->Zoom() - start) < 1e-9);
    window.MapView->setFocus();
    // Ctrl+Minus zooms out and Ctrl+= zooms back in, again returning to the starting zoom within
    // 1e-9.
    QTest::keyClick(window.MapView, Qt::Key_Minus, Qt::ControlModifier);
    QVERIFY(window.MapView->Zoom() < start);
    QTest::keyClick(window.MapView, Qt::Key_Equal, Qt::ControlModifier);
    QVERIFY(qAbs(window.MapView->Zoom() - start) < 1e-9);
    // A wheel without Ctrl scrolls and leaves the zoom alone.
    CtrlWheel(*window.MapView, 0);
    // A wheel turn with no modifier is sent to the viewport; the zoom must not change.
    QWheelEvent plain(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.MapView->viewport(), &plain);
    QVERIFY(qAbs(window.MapView->Zoom() - start) < 1e-9);
}

void StoryMapWindowTest::fitsALargeMapIntoTheWindow() {
    // A small story fits whole.
    FakeReader reader;
    StoryMapWindow window([] { return std::string("long.txt"); }, std::ref(reader));
    window.resize(1200, 1000);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Draw(window);
    // Gives the part of the scene that the viewport currently covers.
    auto seen = [&] {
        return window.MapView->mapToScene(window.MapView->viewport()->rect()).boundingRect();
    };
    // A small map is not enlarged past 1, is not shrunk below the readable zoom, and is seen whole
    // within a pixel.
    QVERIFY(window.MapView->Zoom() <= 1);
    QVERIFY(window.MapView->Zoom() >= window.MapView->ReadableZoom());
    QVERIFY(seen().adjusted(-1, -1, 1, 1).contains(window.MapView->sceneRect()));

    // A long one is shrunk only as far as its text reads, and scrolls from
    // where the story begins.
    reader.graph = {};
    // Sixty scenes joined by jumps in one chain, starting at s0, make a map taller than the 600 ×
    // 400 window.
    for (int i = 0; i < 60; ++i) {
        reader.graph.Scenes.push_back(fixture::Scene("s" + std::to_string(i), i + 1));
        if (i > 0) reader.graph.Edges.push_back(fixture::Edge(i - 1, i, EdgeKind::kJump));
    }
    reader.graph.Scenes[0].Start = true;
    StoryMapWindow long_window([] { return std::string("long.txt"); }, std::ref(reader));
    long_window.resize(600, 400);
    long_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&long_window));
    Draw(long_window);
    StoryMapView& view = *long_window.MapView;
    QVERIFY(view.ReadableZoom() < 1);
    // A long map is shrunk exactly to the readable zoom and no further, so it needs scrolling, yet
    // the start scene is on screen.
    QVERIFY(qAbs(view.Zoom() - view.ReadableZoom()) < 1e-9);
    const QRectF long_seen = view.mapToScene(view.viewport()->rect()).boundingRect();
    QVERIFY(!long_seen.contains(view.sceneRect()));
    QVERIFY(view.verticalScrollBar()->maximum() > 0);
    QVERIFY(long_seen.contains(view.SceneBox(0)));
    // Zooming out by hand may go below the readable zoom; Fit returns to it rather than fitting
    // the whole map.
    view.ZoomOut();
    view.ZoomOut();
    QVERIFY(view.Zoom() < view.ReadableZoom());
    long_window.FitAction->trigger();
    QVERIFY(qAbs(view.Zoom() - view.ReadableZoom()) < 1e-9);
}

void StoryMapWindowTest::sceneColumnShowsHiddenBlanks() {
    FakeReader reader;
    reader.graph = {};
    // The first label holds an ideographic space and the second a plain one; only the ideographic
    // space is shown as □.
    reader.graph.Scenes = {fixture::Scene("森　家", 1), fixture::Scene("森 家", 2)};
    reader.graph.Edges = {fixture::Edge(0, 1, EdgeKind::kJump)};
    StoryMapWindow window([] { return std::string("story.txt"); }, std::ref(reader));
    Draw(window);
    window.ChooseScene(0);
    QCOMPARE(window.SceneTitle->text(), QString::fromUtf8("森□家 (1行目)"));
    QCOMPARE(Entries(*window.ScenesLeadingFrom), QStringList({QString::fromUtf8("森 家 (2行目)")}));
}

void StoryMapWindowTest::drawsAgainWhenTheSourceChanges() {
    QTemporaryDir folder;
    const QString source = folder.filePath("story.txt");
    kora::test::WriteFile(source, "one");
    FakeReader reader;
    StoryMapWindow window([&] { return source.toStdString(); }, std::ref(reader));
    Draw(window);
    window.ChooseScene(4);  // 海
    // A scene is put in front and every edge index moves up by one, except the targets that are
    // kNoScene.
    reader.graph.Scenes.insert(reader.graph.Scenes.begin(), fixture::Scene("序章", 1));
    for (StoryEdge& edge : reader.graph.Edges) {
        ++edge.From;
        if (edge.To != kNoScene) ++edge.To;
    }
    // Rewriting the source makes the window read it again on its own; QTRY waits for the second
    // read.
    kora::test::WriteFile(source, "two");
    QTRY_COMPARE(reader.reads.load(), 2);
    QTRY_COMPARE(window.MapStatus->text(), QString::fromUtf8("9 シーン"));
    // The chosen scene is found again by its label.
    QCOMPARE(window.ChosenScene(), 5);
    QCOMPARE(window.SceneTitle->text(), QString::fromUtf8("海 (50行目)"));
    window.RefreshAction->trigger();
    QTRY_COMPARE(reader.reads.load(), 3);
}

void StoryMapWindowTest::showsWhyThereIsNoMap() {
    FakeReader reader;
    StoryMapWindow window([] { return std::string("story.txt"); }, std::ref(reader));
    Draw(window);
    window.ChooseScene(1);
    // From now on the reader fails, so the next draw shows the failure text, clears the chosen
    // scene and leaves the scene empty.
    reader.failure = "story.txt: No such file or directory";
    Draw(window);
    QCOMPARE(window.MapStatus->text(), QString::fromUtf8(reader.failure.c_str()));
    QCOMPARE(window.ChosenScene(), -1);
    QVERIFY(window.MapView->SceneBox(0).isEmpty());
    QVERIFY(window.MapView->scene()->items().isEmpty());
}

void StoryMapWindowTest::mainWindowCommandMapsTheProjectSource() {
    QTemporaryDir folder;
    const QString source = folder.filePath("story.txt");
    kora::test::WriteFile(source, ":start\r\n#JUMP end\r\n:end\r\n#END\r\n");
    kora::test::WindowHarness harness;
    // The source's two labels, start and end, make the two scenes counted in the status.
    harness.Window().SetText(TextField::SourceFile, source.toStdString());
    harness.Window().MENU_STORYMAP->trigger();
    StoryMapWindow& map = harness.Window().StoryMap();
    QVERIFY(map.isVisible());
    QTRY_COMPARE(map.MapStatus->text(), QString::fromUtf8("2 シーン"));
    QCOMPARE(map.MappedSource(), source.toStdString());
}

void StoryMapWindowTest::largeStoryIsAnOverviewWhoseBoxesOpenTheirDetail() {
    FakeReader reader;
    // Four hundred forking scenes give an overview of boxes, between 2 and 150 of them, with the
    // whole-story command disabled.
    reader.graph = Forks(400);
    StoryMapWindow window([] { return std::string("long.txt"); }, std::ref(reader));
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Draw(window);
    QCOMPARE(window.DrawnKind(), MapKind::kOverview);
    const int boxes = static_cast<int>(window.Overview().Boxes.size());
    QVERIFY(boxes > 1 && boxes <= 150);
    QVERIFY(!window.MapView->SceneBox(boxes - 1).isEmpty());
    QVERIFY(!window.WholeStoryAction->isEnabled());

    // A click chooses the box's first scene; a double click opens the box.
    const std::vector<int> scenes = window.Overview().Boxes[1].Scenes;
    window.MapView->FitToWindow();
    // In the overview, SceneBox index 1 is the second box, and a click chooses that box's first
    // scene.
    ClickScene(*window.MapView, 1);
    QCOMPARE(window.ChosenScene(), scenes.front());
    QSignalSpy drawn(&window, &StoryMapWindow::MapDrawn);
    DoubleClickItem(*window.MapView, 1);
    QVERIFY(drawn.wait(20000));
    QVERIFY(window.ShowsDetail());
    QCOMPARE(window.DrawnKind(), MapKind::kFull);
    QVERIFY(window.WholeStoryAction->isEnabled());
    // The detail holds the box's scenes and those one step before and after.
    for (int i = 0; i < static_cast<int>(scenes.size()) + 4; ++i) {
        QVERIFY2(!window.MapView->SceneBox(i).isEmpty(), qPrintable(QString::number(i)));
    }
    // Clicking a scene of the detail chooses it in the story.
    ClickScene(*window.MapView, 2);
    QCOMPARE(window.ChosenScene(), scenes.front());

    // Going back to the overview keeps the scene that was chosen in the detail.
    window.WholeStoryAction->trigger();
    QVERIFY(drawn.wait(20000));
    QVERIFY(!window.ShowsDetail());
    QCOMPARE(window.DrawnKind(), MapKind::kOverview);
    QCOMPARE(window.ChosenScene(), scenes.front());
}

void StoryMapWindowTest::answersAndClosesWhileTheMapIsDrawn() {
    // The reader blocks on this shared future until the test releases it; each copy of the lambda
    // holds its own copy of the future.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    FakeReader reader;
    auto slow_reader = [&reader, released](const std::string& path) {
        released.wait();
        return reader(path);
    };
    {
        StoryMapWindow window([] { return std::string("story.txt"); }, slow_reader);
        window.show();
        // The status shows that drawing is under way, and closing the window still succeeds.
        window.Refresh();  // returns while the reader still waits
        QVERIFY(window.IsDrawing());
        QCOMPARE(window.MapStatus->text(), QString::fromUtf8("マップを描いています…"));
        QTest::qWait(50);
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
        // The release has to come before the end of the block, because destroying the window waits
        // for the drawing thread, which waits on the reader.
        release.set_value();
        // Going away waits for the drawing thread.
    }
    // The reader ran once, even though the window was closed before the reading finished.
    QCOMPARE(reader.reads.load(), 1);
}

void StoryMapWindowTest::sightTurnsSharpAfterZoomAndScroll() {
    MapPicture picture = PrepareMapPicture(LargeGridSvg(), 0, "scene");
    QVERIFY(picture.ok);
    // A whole zoom below 1 means the whole map is painted smaller than its own size.
    QVERIFY(picture.whole_zoom < 1);
    // The picture is moved into the view, so the svg and size are kept first for the direct
    // paintings to compare against.
    const std::shared_ptr<SharedSvg> svg = picture.svg;
    const QSizeF size = picture.size;
    StoryMapView view;
    view.resize(500, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.ShowMap(std::move(picture)));

    QScrollBar& down = *view.verticalScrollBar();
    QScrollBar& across = *view.horizontalScrollBar();
    const struct {
        const char* move;
        std::function<void()> act;
    } moves[] = {
        {"shown at its own size", [] {}},
        {"zoom in", [&] { view.ZoomIn(); }},
        {"scroll down most of a screen", [&] { down.setValue(down.value() + 300); }},
        {"scroll far across", [&] { across.setValue(across.value() + 2000); }},
        {"zoom in again", [&] { view.ZoomIn(); }},
    };
    for (const auto& m : moves) {
        m.act();
        // After each move the view must turn sharp within 20 seconds and then differ from direct
        // painting in less than 1 % of its pixels.
        QTRY_VERIFY2_WITH_TIMEOUT(view.SightIsSharp(), m.move, 20000);
        QVERIFY2(ShareUnlikeDirectPainting(view, *svg, size) < 0.01, m.move);
    }

    // Once painting rests, half a screen around the sight is ready: a scroll
    // that far is sharp at once.
    QTRY_VERIFY_WITH_TIMEOUT(!view.PaintingTiles(), 20000);
    // Half a viewport is the distance that is painted ahead once painting rests, so this scroll
    // must be sharp with no wait.
    down.setValue(down.value() + view.viewport()->height() / 2);
    QVERIFY(view.SightIsSharp());
    QVERIFY(ShareUnlikeDirectPainting(view, *svg, size) < 0.01);
}

void StoryMapWindowTest::tilesBeyondTheLimitGoLeastRecentlyWantedFirst() {
    // Looks at blocks of 10 × 10 tiles (100 each; the limit holds 244) and
    // paints what each look lacks.
    MapTiles tiles;
    // Each look asks what the sight lacks and adds that many empty tiles, cols × rows, so the
    // cache's bookkeeping is tested without painting.
    auto look = [&](int col, int row, int cols = 10, int rows = 10) {
        const MapTiles::Block sight{1, col, row, cols, rows};
        const MapTiles::Block missing = tiles.NextToPaint(sight, sight);
        if (!missing.Empty())
            tiles.Add(missing, std::vector<QImage>(size_t(missing.cols) * missing.rows));
        return sight;
    };
    // Each block is 100 tiles; after the third look 300 would pass the limit of 244, so a, the
    // least recently wanted, is dropped.
    const MapTiles::Block a = look(0, 0), b = look(100, 0), c = look(200, 0);
    QVERIFY(tiles.Holds(c) && tiles.Holds(b) && !tiles.Holds(a));
    QVERIFY(tiles.HeldPixels() <= MapTiles::kMostPixels);
    // Looking at b again makes c the oldest; adding d drops c and leaves 200 tiles, b and d.
    look(100, 0);  // b again: c is now the least recently wanted
    const MapTiles::Block d = look(300, 0);
    QVERIFY(tiles.Holds(d) && tiles.Holds(b) && !tiles.Holds(c));
    // A sight larger than the limit is kept whole while it is the last look.
    const MapTiles::Block e = look(0, 100, 20, 15);
    QVERIFY(tiles.Holds(e));
}

QTEST_MAIN(StoryMapWindowTest)
#include "story_map_window_test.moc"
