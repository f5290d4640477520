#pragma once

#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <string>

#include "story_graph.h"
#include "story_reading.h"

class QAction;
class QLabel;
class QListWidget;

namespace kora {

class StoryMapView;

// The story map of the open project's source in a window of its own: the
// map to scroll and zoom, and beside it the clicked scene with the scenes
// that lead to it and from it. The map is drawn again when the source file
// changes on disk.
class StoryMapWindow : public QMainWindow {
    Q_OBJECT

  public:
    using SourcePath = std::function<std::string()>;
    using StoryReader = std::function<storymap::StoryReading(const std::string& source_path)>;

    // source_path names the file to map each time the map is drawn.
    StoryMapWindow(SourcePath source_path, StoryReader read, QWidget* parent = nullptr);

    // Reads the source and draws the map again, keeping the chosen scene
    // when a scene with its label is still there.
    void Refresh();
    void ChooseScene(int scene);
    int ChosenScene() const { return chosen_; }
    const storymap::StoryGraph& Graph() const { return graph_; }
    const std::string& MappedSource() const { return mapped_source_; }

    StoryMapView* MapView;
    QLabel *SceneTitle, *SceneFirstText, *MapStatus;
    QListWidget *ScenesLeadingTo, *ScenesLeadingFrom;
    QAction *ZoomInAction, *ZoomOutAction, *FitAction, *RefreshAction;

  private:
    void CreateControls();
    void WatchSource();
    void ShowChosenScene();

    SourcePath source_path_;
    StoryReader read_;
    storymap::StoryGraph graph_;
    std::string mapped_source_;
    int chosen_ = -1;
    QFileSystemWatcher watcher_;
    QTimer refresh_soon_;  // one refresh for the burst of changes a save makes
};

}  // namespace kora
