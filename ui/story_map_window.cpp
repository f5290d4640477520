#include "story_map_window.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "dot_writer.h"
#include "graphviz_render.h"
#include "story_map_view.h"

namespace kora {
namespace {

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString SceneLine(const storymap::StoryScene& scene) {
    return Utf8(storymap::SceneName(scene)) + QStringLiteral(" (%1行目)").arg(scene.OpeningLine);
}

QListWidget* SceneList(const char* name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    return list;
}

QLabel* Caption(const char* text, QWidget* parent) {
    return new QLabel(QString::fromUtf8(text), parent);
}

}  // namespace

StoryMapWindow::StoryMapWindow(SourcePath source_path, StoryReader read, QWidget* parent)
    : QMainWindow(parent), source_path_(std::move(source_path)), read_(std::move(read)) {
    setObjectName("StoryMapWindow");
    setWindowTitle(QString::fromUtf8("ストーリーマップ"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    CreateControls();
    resize(900, 640);

    refresh_soon_.setSingleShot(true);
    refresh_soon_.setInterval(300);
    connect(&refresh_soon_, &QTimer::timeout, this, [this] { Refresh(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { refresh_soon_.start(); });
}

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
    for (QAction* action : {ZoomInAction, ZoomOutAction, FitAction, RefreshAction}) {
        action->setToolTip(action->text() + " (" +
                           action->shortcut().toString(QKeySequence::NativeText) + ")");
    }

    connect(MapView, &StoryMapView::SceneClicked, this, [this](int scene) { ChooseScene(scene); });
    for (QListWidget* list : {ScenesLeadingTo, ScenesLeadingFrom}) {
        connect(list, &QListWidget::itemActivated, this,
                [this](QListWidgetItem* item) { ChooseScene(item->data(Qt::UserRole).toInt()); });
        connect(list, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { ChooseScene(item->data(Qt::UserRole).toInt()); });
    }
}

void StoryMapWindow::Refresh() {
    const std::string chosen_label = chosen_ >= 0 ? graph_.Scenes[chosen_].Label : std::string();
    const bool first_map = mapped_source_.empty() || mapped_source_ != source_path_();
    mapped_source_ = source_path_();
    setWindowTitle(QString::fromUtf8("ストーリーマップ - ") +
                   QFileInfo(Utf8(mapped_source_)).fileName());
    WatchSource();
    graph_ = {};
    chosen_ = -1;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    storymap::StoryReading story = read_(mapped_source_);
    storymap::RenderedMap map;
    if (story) {
        graph_ = std::move(story.graph);
        map = storymap::RenderMap(storymap::StoryMapDot(graph_),
                                  storymap::EngineForSceneCount(graph_.Scenes.size()),
                                  storymap::MapFormat::kSvg);
    }
    QApplication::restoreOverrideCursor();

    if (!story || !map ||
        !MapView->ShowMap(QByteArray::fromStdString(map.bytes),
                          static_cast<int>(graph_.Scenes.size()))) {
        MapView->Clear();
        MapStatus->setText(Utf8(!story ? story.failure : map.failure));
        ShowChosenScene();
        return;
    }
    MapStatus->setText(QString::fromUtf8("%1 シーン").arg(graph_.Scenes.size()));
    if (first_map) MapView->FitToWindow();
    ChooseScene(chosen_label.empty() ? -1 : storymap::FindScene(graph_, chosen_label));
}

void StoryMapWindow::WatchSource() {
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    // An editor that saves by replacing the file ends the watch; it starts
    // again with every drawing.
    if (!mapped_source_.empty()) watcher_.addPath(Utf8(mapped_source_));
}

void StoryMapWindow::ChooseScene(int scene) {
    chosen_ = scene >= 0 && scene < static_cast<int>(graph_.Scenes.size()) ? scene : -1;
    MapView->MarkScene(chosen_);
    ShowChosenScene();
}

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
