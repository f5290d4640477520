/*
 * Shows a story map in its own window and keeps it current while the source is edited. Refresh and
 * OpenBox each wrap the slow work (reading, preparing, rendering and painting the map) in a
 * closure, which StartDrawing runs on a background thread with a generation number. ShowDrawing
 * then takes the result back on the window's thread and drops it if a newer drawing was started. A
 * result that survives resets or replaces the graph, the overview, the item-to-scene table, the
 * view and the status text. Clicks on the map and on the two scene lists all end in ChooseScene,
 * which frames the item in the view and fills the details column.
 */
#include "ui/story_map_window.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QThread>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

#include "storymap/dot_text.h"
#include "storymap/graphviz_render.h"
#include "storymap/story_overview.h"
#include "ui/background_thread.h"
#include "ui/story_map_view.h"

namespace kora {
namespace {

// The explicit size makes the whole std::string be converted, embedded zero bytes included, rather
// than stopping at the first one.
QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A scene's name as the map writes it, its hidden blanks shown by marks.
std::string ShownName(const storymap::StoryScene& scene) {
    return storymap::LabelWithVisibleBlanks(storymap::SceneName(scene));
}

// The scene's shown name followed by its OpeningLine in the " (%1行目)" suffix; used for both the
// title and each list entry.
QString SceneLine(const storymap::StoryScene& scene) {
    return Utf8(ShownName(scene)) + QStringLiteral(" (%1行目)").arg(scene.OpeningLine);
}

// The object name lets findChild reach each list.
QListWidget* SceneList(const char* name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    return list;
}

QLabel* Caption(const char* text, QWidget* parent) {
    return new QLabel(QString::fromUtf8(text), parent);
}

}  // namespace

// source_path is called anew on every Refresh, so the mapped file can change between drawings.
// With WA_DeleteOnClose off, closing only hides the window, and its map and state stay for the
// next show.
StoryMapWindow::StoryMapWindow(SourcePath source_path, StoryReader read, QWidget* parent)
    : QMainWindow(parent), source_path_(std::move(source_path)), read_(std::move(read)) {
    setObjectName("StoryMapWindow");
    setWindowTitle(QString::fromUtf8("ストーリーマップ"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    CreateControls();
    resize(900, 640);

    // Each fileChanged calls start(), which restarts the single-shot countdown, so Refresh runs
    // once, 300 ms after the last change notification.
    refresh_soon_.setSingleShot(true);
    refresh_soon_.setInterval(300);
    connect(&refresh_soon_, &QTimer::timeout, this, [this] { Refresh(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { refresh_soon_.start(); });
}

// Drawing threads hold this as the target of their queued ShowDrawing call, so they must finish
// before the members are destroyed.
StoryMapWindow::~StoryMapWindow() {
    threads_.WaitForAll();
}

// Builds the map on the left and the details column on the right. The two scene lists get stretch
// 1 so that they share the height the labels leave. The toolbar actions hold the zoom, fit,
// refresh and back commands.
void StoryMapWindow::CreateControls() {
    MapView = new StoryMapView(this);
    auto* details = new QWidget(this);
    SceneTitle = new QLabel(details);
    SceneTitle->setObjectName("SceneTitle");
    SceneTitle->setWordWrap(true);
    QFont bold = SceneTitle->font();
    bold.setBold(true);
    SceneTitle->setFont(bold);
    SceneFirstText = new QLabel(details);
    SceneFirstText->setObjectName("SceneFirstText");
    SceneFirstText->setWordWrap(true);
    ScenesLeadingTo = SceneList("ScenesLeadingTo", details);
    ScenesLeadingFrom = SceneList("ScenesLeadingFrom", details);
    auto* column = new QVBoxLayout(details);
    column->addWidget(SceneTitle);
    column->addWidget(SceneFirstText);
    column->addWidget(Caption("ここへ来るシーン", details));
    column->addWidget(ScenesLeadingTo, 1);
    column->addWidget(Caption("ここから行くシーン", details));
    column->addWidget(ScenesLeadingFrom, 1);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(MapView);
    splitter->addWidget(details);
    // The map takes most of the width; the scene's details a column beside it.
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({660, 240});
    setCentralWidget(splitter);

    MapStatus = new QLabel(this);
    MapStatus->setObjectName("MapStatus");
    statusBar()->addWidget(MapStatus, 1);

    QToolBar* tools = addToolBar(QString::fromUtf8("表示"));
    tools->setObjectName("MapTools");
    tools->setMovable(false);
    ZoomInAction = tools->addAction(QString::fromUtf8("拡大"), MapView, &StoryMapView::ZoomIn);
    ZoomInAction->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    ZoomOutAction = tools->addAction(QString::fromUtf8("縮小"), MapView, &StoryMapView::ZoomOut);
    ZoomOutAction->setShortcut(QKeySequence::ZoomOut);
    FitAction =
        tools->addAction(QString::fromUtf8("全体を表示"), MapView, &StoryMapView::FitToWindow);
    FitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    RefreshAction = tools->addAction(QString::fromUtf8("再読み込み"), this, [this] { Refresh(); });
    RefreshAction->setShortcut(QKeySequence::Refresh);
    WholeStoryAction =
        tools->addAction(QString::fromUtf8("全体に戻る"), this, [this] { ShowWholeStory(); });
    // Stays disabled until a box's detail is shown; ShowDrawing re-enables it from shows_detail_.
    WholeStoryAction->setShortcut(QKeySequence(Qt::Key_Backspace));
    WholeStoryAction->setEnabled(false);
    // This must run after the shortcuts are set, because the tooltip reads each action's primary
    // shortcut only. For zoom in that means the first of its two sequences.
    for (QAction* action :
         {ZoomInAction, ZoomOutAction, FitAction, RefreshAction, WholeStoryAction}) {
        action->setToolTip(action->text() + " (" +
                           action->shortcut().toString(QKeySequence::NativeText) + ")");
    }

    connect(MapView, &StoryMapView::SceneClicked, this, [this](int item) { ItemClicked(item); });
    connect(MapView, &StoryMapView::SceneDoubleClicked, this,
            [this](int item) { ItemDoubleClicked(item); });
    // Both activation and a single click choose the scene index that ShowChosenScene stored in
    // Qt::UserRole. The lists are then rebuilt around that scene, so the details column walks from
    // scene to scene.
    for (QListWidget* list : {ScenesLeadingTo, ScenesLeadingFrom}) {
        connect(list, &QListWidget::itemActivated, this,
                [this](QListWidgetItem* item) { ChooseScene(item->data(Qt::UserRole).toInt()); });
        connect(list, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { ChooseScene(item->data(Qt::UserRole).toInt()); });
    }
}

// Scene indices can shift when the source is read again, so the chosen scene is carried across by
// its label. ShowDrawing looks the label up with FindScene.
void StoryMapWindow::Refresh() {
    if (chosen_ >= 0) chosen_label_ = graph_.Scenes[chosen_].Label;
    // The path is taken on the window's thread; the closure gets copies of it and of the reader.
    const std::string source = source_path_();
    StartDrawing([source, read = read_] {
        Drawing drawing;
        drawing.read_from = source;
        drawing.story = read(source);
        // A failed read returns with no map; ShowDrawing then shows story.failure.
        if (!drawing.story) return drawing;
        drawing.prepared =
            storymap::PrepareMap(drawing.story.graph, storymap::MapRequest::kWholeStory);
        drawing.map = storymap::RenderMap(drawing.prepared.Dot, drawing.prepared.Engine,
                                          storymap::MapFormat::kSvg);
        if (!drawing.map) return drawing;
        // The item count and id prefix must match what the map contains: boxes on an overview,
        // scenes otherwise. For example, an overview with 12 boxes gives items 0 to 11, found by
        // the prefix "box".
        const bool overview = drawing.prepared.Kind == storymap::MapKind::kOverview;
        const auto items =
            overview ? drawing.prepared.Overview.Boxes.size() : drawing.story.graph.Scenes.size();
        drawing.picture = PrepareMapPicture(QByteArray::fromStdString(drawing.map.bytes),
                                            static_cast<int>(items), overview ? "box" : "scene");
        return drawing;
    });
}

// Only works while an overview is shown and the box index is in range; any other call does
// nothing.
void StoryMapWindow::OpenBox(int box) {
    if (drawn_kind_ != storymap::MapKind::kOverview || box < 0 ||
        box >= static_cast<int>(overview_.Boxes.size()))
        return;
    const storymap::OverviewBox& chosen = overview_.Boxes[box];
    std::vector<int> scene_of_item;
    // BuildDetail's input is the current graph_, and the story is not read again. scene_of_item
    // receives the story scene of each item of the part, so clicks can be mapped back.
    storymap::StoryGraph part = storymap::BoxDetail(graph_, chosen.Scenes, &scene_of_item);
    std::string title = ShownName(graph_.Scenes[chosen.First]);
    // A box of one scene is titled by that scene alone; otherwise the title is the first name, " …
    // ", then the last name.
    if (chosen.Scenes.size() > 1) title += " … " + ShownName(graph_.Scenes[chosen.Last]);
    StartDrawing([part = std::move(part), scene_of_item = std::move(scene_of_item),
                  title = std::move(title)] {
        Drawing drawing;
        drawing.whole = false;
        drawing.scene_of_item = scene_of_item;
        drawing.detail_title = title;
        drawing.prepared = storymap::PrepareMap(part, storymap::MapRequest::kPart);
        drawing.map = storymap::RenderMap(drawing.prepared.Dot, drawing.prepared.Engine,
                                          storymap::MapFormat::kSvg);
        if (drawing.map) {
            drawing.picture = PrepareMapPicture(QByteArray::fromStdString(drawing.map.bytes),
                                                static_cast<int>(scene_of_item.size()), "scene");
        }
        return drawing;
    });
}

void StoryMapWindow::ShowWholeStory() {
    // Going back reads the source again, so edits made while a detail was shown appear too.
    if (shows_detail_) Refresh();
}

// Each drawing runs on a thread of its own; Graphviz's own lock keeps them
// one at a time, and only the latest drawing is shown.
void StoryMapWindow::StartDrawing(std::function<Drawing()> work) {
    // Each start bumps the generation, and ShowDrawing ignores results tagged with an older one.
    // Example: Refresh starts generation 3, then OpenBox starts 4. If 3 finishes last, it is
    // dropped and drawing_ stays true until 4 arrives.
    const int generation = ++generation_;
    drawing_ = true;
    MapStatus->setText(QString::fromUtf8("マップを描いています…"));
    QThread* thread = CreateBackgroundThread([this, generation, work = std::move(work)] {
        Drawing drawing = work();
        drawing.generation = generation;
        // work() ran on the background thread; the queued call moves its result to this object's
        // thread, where the widgets may be touched.
        QMetaObject::invokeMethod(
            this,
            [this, drawing = std::move(drawing)]() mutable { ShowDrawing(std::move(drawing)); },
            Qt::QueuedConnection);
    });
    threads_.Start(this, thread);
}

void StoryMapWindow::ShowDrawing(Drawing drawing) {
    if (drawing.generation != generation_) return;  // a later drawing replaces it
    drawing_ = false;
    if (drawing.whole) {
        // Fitting happens only for the first map of a source, so a refresh of the same file keeps
        // the user's zoom and scroll position.
        const bool first_map = mapped_source_.empty() || mapped_source_ != drawing.read_from;
        mapped_source_ = drawing.read_from;
        setWindowTitle(QString::fromUtf8("ストーリーマップ - ") +
                       QFileInfo(Utf8(mapped_source_)).fileName());
        WatchSource();
        // State is cleared before the failure checks, so a failed drawing leaves no stale overview
        // or chosen scene behind.
        graph_ = {};
        chosen_ = -1;
        overview_ = {};
        shows_detail_ = false;
        drawn_kind_ = storymap::MapKind::kFull;
        // The graph is kept even when only the rendering failed.
        if (drawing.story) graph_ = std::move(drawing.story.graph);
        if (!drawing.story || !drawing.map) {
            MapView->Clear();
            MapStatus->setText(Utf8(!drawing.story ? drawing.story.failure : drawing.map.failure));
            ShowChosenScene();
            WholeStoryAction->setEnabled(false);
            emit MapDrawn();
            // chosen_label_ is not cleared on this path, so the next successful drawing can still
            // restore the scene.
            return;
        }
        drawn_kind_ = drawing.prepared.Kind;
        overview_ = std::move(drawing.prepared.Overview);
        scene_of_item_.resize(graph_.Scenes.size());
        // On the whole story, item i is scene i; ChooseScene uses this table for full maps and
        // BoxOfScene for overviews.
        for (size_t i = 0; i < scene_of_item_.size(); ++i) scene_of_item_[i] = static_cast<int>(i);
        const bool overview = drawn_kind_ == storymap::MapKind::kOverview;
        MapView->ShowMap(std::move(drawing.picture));
        // A map too large to read whole opens where the story begins.
        const auto start = std::find_if(graph_.Scenes.begin(), graph_.Scenes.end(),
                                        [](const storymap::StoryScene& s) { return s.Start; });
        if (start != graph_.Scenes.end()) {
            const auto scene = static_cast<int>(start - graph_.Scenes.begin());
            // Set after ShowMap, so that the FitToWindow call below, and any later one, keeps this
            // item in sight. On an overview the home item is the box holding the start scene.
            MapView->SetHomeItem(overview ? overview_.BoxOfScene[scene] : scene);
        }
        MapStatus->setText(overview
                               ? QString::fromUtf8("%1 シーン、概観 %2 箱 (ダブルクリックで詳しく)")
                                     .arg(graph_.Scenes.size())
                                     .arg(overview_.Boxes.size())
                               : QString::fromUtf8("%1 シーン").arg(graph_.Scenes.size()));
        if (first_map) MapView->FitToWindow();
    } else {
        // A failed detail leaves the previous map, kind and chosen scene in place; only the status
        // text changes.
        if (!drawing.map) {
            MapStatus->setText(Utf8(drawing.map.failure));
            emit MapDrawn();
            return;
        }
        shows_detail_ = true;
        drawn_kind_ = storymap::MapKind::kFull;
        scene_of_item_ = std::move(drawing.scene_of_item);
        MapView->ShowMap(std::move(drawing.picture));
        MapView->FitToWindow();
        MapStatus->setText(QString::fromUtf8("%1 の詳細: %2 シーン")
                               .arg(Utf8(drawing.detail_title))
                               .arg(scene_of_item_.size()));
    }
    WholeStoryAction->setEnabled(shows_detail_);
    // A label saved by Refresh wins; FindScene's result, or -1, then goes through ChooseScene's
    // range check. Example: scene "x" was chosen at index 7, and after the re-read it sits at 9,
    // so 9 is chosen. Without a label the current chosen_ is kept, which after a whole redraw is
    // -1.
    ChooseScene(chosen_label_.empty() ? (chosen_ >= 0 ? chosen_ : -1)
                                      : storymap::FindScene(graph_, chosen_label_));
    // The label is cleared so that a later detail drawing does not reapply it.
    chosen_label_.clear();
    emit MapDrawn();
}

void StoryMapWindow::ItemClicked(int item) {
    // On an overview, item n is box n, and a click chooses that box's first scene.
    if (drawn_kind_ == storymap::MapKind::kOverview) {
        if (item < static_cast<int>(overview_.Boxes.size()))
            ChooseScene(overview_.Boxes[item].First);
        return;
    }
    if (item < static_cast<int>(scene_of_item_.size())) ChooseScene(scene_of_item_[item]);
}

void StoryMapWindow::ItemDoubleClicked(int item) {
    // A double click only opens boxes; on a full map or a detail it does nothing.
    if (drawn_kind_ == storymap::MapKind::kOverview) OpenBox(item);
}

void StoryMapWindow::WatchSource() {
    // The old paths are dropped first, so only the file of the current map is watched.
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    // An editor that saves by replacing the file ends the watch; it starts
    // again with every drawing.
    if (!mapped_source_.empty()) watcher_.addPath(Utf8(mapped_source_));
}

void StoryMapWindow::ChooseScene(int scene) {
    // Any scene out of range clears the choice to -1.
    chosen_ = scene >= 0 && scene < static_cast<int>(graph_.Scenes.size()) ? scene : -1;
    // The scene's own box, or on an overview the box that holds it.
    int item = -1;
    if (chosen_ >= 0 && drawn_kind_ == storymap::MapKind::kOverview) {
        item = overview_.BoxOfScene[chosen_];
    } else if (chosen_ >= 0) {
        const auto at = std::find(scene_of_item_.begin(), scene_of_item_.end(), chosen_);
        // Example: a detail with scene_of_item_ {4, 9, 12} frames item 1 when scene 9 is chosen. A
        // scene outside the detail gets no frame, but its details are still shown.
        if (at != scene_of_item_.end()) item = static_cast<int>(at - scene_of_item_.begin());
    }
    MapView->MarkScene(item);
    ShowChosenScene();
}

// Both lists are rebuilt each time. Each entry stores its story scene index in Qt::UserRole, and
// the list handlers in CreateControls read it back.
void StoryMapWindow::ShowChosenScene() {
    ScenesLeadingTo->clear();
    ScenesLeadingFrom->clear();
    if (chosen_ < 0) {
        SceneTitle->setText(QString::fromUtf8("シーンをクリックすると、ここに詳しく出ます。"));
        SceneFirstText->clear();
        return;
    }
    const storymap::StoryScene& scene = graph_.Scenes[chosen_];
    SceneTitle->setText(SceneLine(scene));
    SceneFirstText->setText(Utf8(scene.FirstText));
    auto fill = [this](QListWidget* list, const std::vector<int>& scenes) {
        for (int other : scenes) {
            auto* item = new QListWidgetItem(SceneLine(graph_.Scenes[other]), list);
            item->setData(Qt::UserRole, other);
        }
    };
    fill(ScenesLeadingTo, storymap::ScenesLeadingTo(graph_, chosen_));
    fill(ScenesLeadingFrom, storymap::ScenesLeadingFrom(graph_, chosen_));
}

}  // namespace kora
