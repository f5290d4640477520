#pragma once

#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "storymap/map_drawing.h"
#include "storymap/story_graph.h"
#include "storymap/story_reading.h"
#include "ui/drawing_threads.h"
#include "ui/story_map_picture.h"

class QAction;
class QLabel;
class QListWidget;
class QThread;

namespace kora {

class StoryMapView;

// The story map of the open project's source in a window of its own: the
// map to scroll and zoom, and beside it the clicked scene with the scenes
// that lead to it and from it. The map is drawn again when the source file
// changes on disk. A large story is drawn as an overview whose boxes open
// their detail on a double click. Reading and drawing run on a thread of
// their own, so the window answers, and can be closed, while a map is drawn.
class StoryMapWindow : public QMainWindow {
    Q_OBJECT

  public:
    using SourcePath = std::function<std::string()>;
    using StoryReader = std::function<storymap::StoryReading(const std::string& source_path)>;

    // source_path names the file to map each time the map is drawn.
    StoryMapWindow(SourcePath source_path, StoryReader read, QWidget* parent = nullptr);
    // Waits for a drawing still under way.
    ~StoryMapWindow() override;

    // Starts reading the source and drawing the whole story again, keeping
    // the chosen scene when a scene with its label is still there. MapDrawn
    // is emitted when the map is shown (or why there is none).
    void Refresh();
    // Draws the box of the overview in detail: its scenes and those one step away.
    void OpenBox(int box);
    // Back from a box's detail to the whole story.
    void ShowWholeStory();
    void ChooseScene(int scene);
    int ChosenScene() const { return chosen_; }
    bool IsDrawing() const { return drawing_; }
    // What is drawn: the whole story in full or as an overview, or a box's detail.
    storymap::MapKind DrawnKind() const { return drawn_kind_; }
    bool ShowsDetail() const { return shows_detail_; }
    const storymap::StoryOverview& Overview() const { return overview_; }
    const storymap::StoryGraph& Graph() const { return graph_; }
    const std::string& MappedSource() const { return mapped_source_; }

    StoryMapView* MapView;
    QLabel *SceneTitle, *SceneFirstText, *MapStatus;
    QListWidget *ScenesLeadingTo, *ScenesLeadingFrom;
    QAction *ZoomInAction, *ZoomOutAction, *FitAction, *RefreshAction, *WholeStoryAction;

  signals:
    void MapDrawn();

  private:
    // What a drawing thread hands back.
    struct Drawing {
        int generation = 0;
        bool whole = true;      // the whole story, read again; otherwise a box's detail
        std::string read_from;  // the source read, for a whole story
        storymap::StoryReading story;
        std::vector<int> scene_of_item;  // a detail's scenes in the story
        std::string detail_title;
        storymap::PreparedMap prepared;
        storymap::RenderedMap map;
        MapPicture picture;  // the map read and painted
    };

    void CreateControls();
    void WatchSource();
    void ShowChosenScene();
    void StartDrawing(std::function<Drawing()> work);
    void ShowDrawing(Drawing drawing);
    void ItemClicked(int item);
    void ItemDoubleClicked(int item);

    SourcePath source_path_;
    StoryReader read_;
    storymap::StoryGraph graph_;
    std::string mapped_source_;
    int chosen_ = -1;
    std::string chosen_label_;  // kept while a drawing is under way
    storymap::MapKind drawn_kind_ = storymap::MapKind::kFull;
    bool shows_detail_ = false;
    storymap::StoryOverview overview_;
    std::vector<int> scene_of_item_;  // for a full map or a detail: the story's scene of each item
    int generation_ = 0;
    bool drawing_ = false;
    DrawingThreads threads_;
    QFileSystemWatcher watcher_;
    QTimer refresh_soon_;  // one refresh for the burst of changes a save makes
};

}  // namespace kora
