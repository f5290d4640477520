#pragma once

#include <QMainWindow>
#include <functional>
#include <string>
#include <vector>

#include "compile/compile_request.h"
#include "project/program_state.h"
#include "project/project_fields.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;

namespace kora {

class CompileCommand;
class FontDialog;
class PictureThumbnail;
class ReferenceWindow;
class StoryMapWindow;
class ProjectCommands;
class RecentProjects;
class UserInterface;
class WorkerCommands;

// The main window. It shows the project fields, which the core reads and
// writes live through ProjectFields, and forwards every command, drop and
// close to the core. Compile and Check run on a worker thread: meanwhile the
// status bar shows the stage, a compile can be cancelled there, and the
// project fields are read-only while a compile runs.
class MainWindow : public QMainWindow, public ProjectFields {
    Q_OBJECT

  public:
    MainWindow(ProgramState& state, UserInterface& ui);
    ~MainWindow() override;

    // The core needs the window as its fields, so it is attached afterwards.
    void Attach(ProjectCommands& commands, CompileCommand& compiler, RecentProjects& recent);
    // What ends the program once the close steps have let the window close.
    void SetProgramEnd(std::function<void()> program_end) { program_end_ = std::move(program_end); }

    // The folder the program and its files are installed in.
    void SetProgramFolder(std::string folder) { program_folder_ = std::move(folder); }
    ReferenceWindow* Reference() const { return reference_; }
    // The compile and check running on the worker thread.
    WorkerCommands& Work() { return *work_; }

    void Form_Load();
    FontDialog& FontChooser();   // loaded on the first use of the font command
    StoryMapWindow& StoryMap();  // made on the first use of the story map command

    std::string Text(TextField field) const override;
    void SetText(TextField field, const std::string& value) override;
    int Check(CheckField field) const override;
    void SetCheck(CheckField field, int state) override;

    void MENU_NEWPRJ_Click();
    // File > Open Project...: a chooser for project files, then the open a
    // dropped project file gets, after asking when edits would be lost.
    void MENU_OPENPRJ_Click();
    // An entry of File > Recent Projects: the project of that source path.
    void OpenRecentProject(const std::string& source_path);
    // A double-click on an image box: a chooser in the source folder.
    void ChooseImageFile(TextField field);
    // Puts the current project first in the recent projects and the menu.
    void RememberCurrentProject();
    void MENU_Savesettings_Click();
    void MENU_FONT_Click();
    void MENU_EXIT_Click();
    // Starts a compile on the worker thread; the fields become read-only
    // until it ends.
    void MENU_COMPILE_Click();
    // Lists every finding of the project as the fields hold it now in the
    // translation window's log, then the count of errors and warnings;
    // refused with a beep while a compile runs, as Compile is. The check
    // runs on the worker thread and reads the fields as they were when it
    // was chosen.
    void MENU_CHECK_Click();
    // Help > Scenario language reference: the reference installed in the
    // program folder, in a window of its own; a message when it is missing.
    void MENU_REFERENCE_Click();
    void MENU_VERSION_Click();
    void MENU_STORYMAP_Click();
    void Command1_Click();
    // Runs the close steps; false when the window has to stay open.
    bool Form_Unload();
    void FilesDroppedOnWindow(const std::vector<std::string>& paths);
    void SourceDropped(const std::vector<std::string>& paths);
    void LargeIconDropped(const std::vector<std::string>& paths);
    void TitlePictureDropped(const std::vector<std::string>& paths);
    void SmallIconDropped(const std::vector<std::string>& paths);

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label10, *Label11,
        *Label12;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9, *Text10;
    // The pictures the image boxes name, beside them.
    PictureThumbnail *Thumbnail8, *Thumbnail9, *Thumbnail10;
    QCheckBox *Check1, *Check2, *Check3, *Check4;
    QPushButton* Check5;  // a check box shown as a toggle button
    QPushButton* Command1;
    // In the status bar while work runs: the stage, its progress, and the
    // button that stops a compile.
    QLabel* WorkStage;
    QProgressBar* WorkProgress;
    QPushButton* CancelButton;
    QMenu *FileMenu, *HelpMenu, *MENU_RECENT;
    QAction *MENU_NEWPRJ, *MENU_OPENPRJ, *MENU_Savesettings, *MENU_DELIM1, *MENU_FONT, *MENU_DELIM2,
        *MENU_EXIT, *MENU_COMPILE, *MENU_CHECK, *MENU_REFERENCE, *MENU_VERSION;
    QMenu* ViewMenu;
    QAction* MENU_STORYMAP;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void CreateControls();
    void CreateMenus();
    void ConnectControls();
    QLineEdit* Box(TextField field) const;
    // False when the fields hold unsaved edits and the person keeps them.
    bool MayReplaceProject();
    void RefreshRecentMenu();
    void RefreshThumbnails();
    void WorkStarted(bool compile);
    void StageStarted(CompileStage stage);
    void WorkFinished();
    void SetFieldsReadOnly(bool read_only);
    // False, with a beep, while a compile runs: the fields belong to it.
    bool FieldsMayChange();
    // A line for the person in the status bar, whole in its tool tip.
    void ShowNote(const std::string& text, int milliseconds = 0);

    ProgramState& state_;
    UserInterface& ui_;
    ProjectCommands* commands_ = nullptr;
    CompileCommand* compiler_ = nullptr;
    RecentProjects* recent_ = nullptr;
    FontDialog* font_dialog_ = nullptr;
    StoryMapWindow* story_map_ = nullptr;
    ReferenceWindow* reference_ = nullptr;
    WorkerCommands* work_ = nullptr;
    std::string program_folder_;
    std::function<void()> program_end_;
};

}  // namespace kora
