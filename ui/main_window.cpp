/*
 * Runs the main window's side of the program, with each menu command, button, Enter key, drop and
 * double-click wired to a handler that mostly checks FieldsMayChange and then hands the work to
 * the ProjectCommands given to Attach. Compile and Check go through a WorkerCommands object, whose
 * WorkStarted, StageStarted and WorkFinished signals drive the status bar's stage label, progress
 * bar and cancel button and lock the fields during a compile. The core reads and writes the fields
 * by enum through Box and the check-state mappings. Most commands that may open or save a project
 * end in RememberCurrentProject. The handlers dereference commands_, recent_ and work_, which stay
 * null until Attach. The font chooser, story map and reference windows are made on first use.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "check/check_output.h"
#include "compile/compile_command.h"
#include "platform/file_helpers.h"
#include "project/project.h"
#include "project/project_messages.h"
#include "project/recent_projects.h"
#include "project/user_interface.h"
#include "ui/apply_font.h"
#include "ui/dropped_files.h"
#include "ui/font_dialog.h"
#include "ui/picture_thumbnail.h"
#include "ui/reference_window.h"
#include "ui/story_map_window.h"
#include "ui/worker_commands.h"
#include "version.h"

namespace kora {

namespace {

// The reference is installed in the program folder under the name it has in
// the sources.
constexpr const char* kReferenceFile = "docs/scenario-language.md";
constexpr const char* kReferenceMissingMessage = "シナリオ言語リファレンスが見つかりません: ";

// Any value other than kUnchecked or kIndeterminate, including one outside the known states, shows
// as checked.
Qt::CheckState ToCheckState(int state) {
    switch (state) {
        case kUnchecked:
            return Qt::Unchecked;
        case kIndeterminate:
            return Qt::PartiallyChecked;
        default:
            return Qt::Checked;
    }
}

// Maps back to the core's values; a tristate box left partly checked reads as kIndeterminate.
int FromCheckState(Qt::CheckState state) {
    switch (state) {
        case Qt::Unchecked:
            return kUnchecked;
        case Qt::PartiallyChecked:
            return kIndeterminate;
        default:
            return kChecked;
    }
}

// Calls a handler when the watched box is double-clicked.
class DoubleClickForwarder : public QObject {
  public:
    // The box is the filter's parent, so Qt deletes the forwarder together with the box.
    DoubleClickForwarder(QWidget& box, std::function<void()> handler)
        : QObject(&box), handler_(std::move(handler)) {
        box.installEventFilter(this);
    }

  protected:
    // Returning true consumes the double-click, so the box itself never receives it; every other
    // event passes through untouched.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonDblClick) return false;
        handler_();
        return true;
    }

  private:
    std::function<void()> handler_;
};

// Qt's own chooser, the same on every desktop, so tests can answer it.
void UseOwnChooser(QFileDialog& dialog, const char* name) {
    // ExistingFile makes the chooser accept only a file that already exists.
    dialog.setObjectName(QString::fromLatin1(name));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
}

// The folder of a path as a QString, where the file choosers start.
QString FolderOf(const std::string& path) {
    return QString::fromStdString(DirectoryPart(path));
}

// The steps of a compile as the status bar names them, in their order.
constexpr CompileStage kStages[] = {CompileStage::kTranslation, CompileStage::kPictureCheck,
                                    CompileStage::kResourceCompiler, CompileStage::kPrcBuilder};

// The empty string after the switch covers a value outside the listed stages.
const char* StageName(CompileStage stage) {
    switch (stage) {
        case CompileStage::kTranslation:
            return "シナリオの変換";
        case CompileStage::kPictureCheck:
            return "画像の確認";
        case CompileStage::kResourceCompiler:
            return "リソースコンパイラ";
        case CompileStage::kPrcBuilder:
            return "PRCビルダー";
    }
    return "";
}

}  // namespace

// Controls come before menus, and both come before ConnectControls, which connects pointers that
// the two create.
MainWindow::MainWindow(ProgramState& state, UserInterface& ui) : state_(state), ui_(ui) {
    setObjectName("Form2");
    setWindowTitle(QString::fromUtf8("koraコンパイラ"));
    // CustomizeWindowHint drops the default decorations, so only the title, system menu and close
    // button listed here remain.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    CreateControls();
    CreateMenus();
    // With the client's fixed size, the window takes its layout's size and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Lets dragEnterEvent and dropEvent see files dropped anywhere on the window.
    setAcceptDrops(true);
    ConnectControls();
}

MainWindow::~MainWindow() = default;

// RefreshRecentMenu runs last because it reads recent_ and work_, both set just above.
void MainWindow::Attach(ProjectCommands& commands, CompileCommand& compiler,
                        RecentProjects& recent) {
    commands_ = &commands;
    compiler_ = &compiler;
    recent_ = &recent;
    // Parented to the window, so it is destroyed with it.
    work_ = new WorkerCommands(state_, compiler, ui_, this);
    connect(work_, &WorkerCommands::WorkStarted, this,
            [this](bool compile) { WorkStarted(compile); });
    connect(work_, &WorkerCommands::StageStarted, this,
            [this](CompileStage stage) { StageStarted(stage); });
    connect(work_, &WorkerCommands::WorkFinished, this, [this] { WorkFinished(); });
    // The cancel button talks straight to the worker; the window learns of the end only through
    // WorkFinished.
    connect(CancelButton, &QPushButton::clicked, work_, &WorkerCommands::Stop);
    RefreshRecentMenu();
}

void MainWindow::ConnectControls() {
    connect(MENU_NEWPRJ, &QAction::triggered, this, [this] { MENU_NEWPRJ_Click(); });
    connect(MENU_OPENPRJ, &QAction::triggered, this, [this] { MENU_OPENPRJ_Click(); });
    connect(MENU_Savesettings, &QAction::triggered, this, [this] { MENU_Savesettings_Click(); });
    connect(MENU_FONT, &QAction::triggered, this, [this] { MENU_FONT_Click(); });
    connect(MENU_EXIT, &QAction::triggered, this, [this] { MENU_EXIT_Click(); });
    connect(MENU_COMPILE, &QAction::triggered, this, [this] { MENU_COMPILE_Click(); });
    connect(MENU_CHECK, &QAction::triggered, this, [this] { MENU_CHECK_Click(); });
    connect(MENU_REFERENCE, &QAction::triggered, this, [this] { MENU_REFERENCE_Click(); });
    connect(MENU_VERSION, &QAction::triggered, this, [this] { MENU_VERSION_Click(); });
    connect(MENU_STORYMAP, &QAction::triggered, this, [this] { MENU_STORYMAP_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // Enter in a field presses the default button, as it does in a dialog.
    for (QLineEdit* box : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9, Text10}) {
        // Connected to click rather than to the handler, so Enter takes the same path as a mouse
        // press on Command1.
        connect(box, &QLineEdit::returnPressed, Command1, &QPushButton::click);
    }
    // The thumbnails follow the image boxes and the source's folder.
    for (QLineEdit* box : {Text1, Text8, Text9, Text10})
        connect(box, &QLineEdit::textChanged, this, [this] { RefreshThumbnails(); });
    // A project file may leave Check3 indeterminate; the user can only check
    // or uncheck it again.
    connect(Check3, &QCheckBox::clicked, this, [this] { Check3->setTristate(false); });

    // Each image box and the source box get their own drop handler, so a file dropped on them is
    // treated as that field's file.
    new DropForwarder(*Text1, [this](const DroppedPaths& paths) { SourceDropped(paths); });
    new DropForwarder(*Text8, [this](const DroppedPaths& paths) { LargeIconDropped(paths); });
    new DropForwarder(*Text9, [this](const DroppedPaths& paths) { TitlePictureDropped(paths); });
    new DropForwarder(*Text10, [this](const DroppedPaths& paths) { SmallIconDropped(paths); });
    // Only the three picture boxes open a chooser on double-click; the source box has none.
    new DoubleClickForwarder(*Text8, [this] { ChooseImageFile(TextField::LargeIcon); });
    new DoubleClickForwarder(*Text9, [this] { ChooseImageFile(TextField::TitlePicture); });
    new DoubleClickForwarder(*Text10, [this] { ChooseImageFile(TextField::SmallIcon); });
}

// All three thumbnails are redone on any change, each from the source box and its own box.
void MainWindow::RefreshThumbnails() {
    const QString source = Text1->text();
    Thumbnail8->ShowFile(PictureFilePath(source, Text8->text()));
    Thumbnail9->ShowFile(PictureFilePath(source, Text9->text()));
    Thumbnail10->ShowFile(PictureFilePath(source, Text10->text()));
}

// Every run, compile or check, clears the old note and shows the stage label and bar; the fields
// are locked only for a compile, since a check reads the fields as they were when it was chosen.
void MainWindow::WorkStarted(bool compile) {
    statusBar()->clearMessage();
    WorkStage->setText(QString::fromUtf8(compile ? "コンパイル中" : "チェック中"));
    // A check has no stages: the bar only shows that it runs.
    WorkProgress->setRange(0, compile ? static_cast<int>(std::size(kStages)) : 0);
    WorkProgress->setValue(0);
    CancelButton->setVisible(compile);
    CancelButton->setEnabled(true);
    WorkStage->show();
    WorkProgress->show();
    if (compile) SetFieldsReadOnly(true);
}

// Position in kStages gives the step. For kResourceCompiler the index is 2, so the label reads
// "リソースコンパイラ (3/4)" and the bar shows 2 of 4, the stages already done.
void MainWindow::StageStarted(CompileStage stage) {
    const int index = static_cast<int>(std::find(std::begin(kStages), std::end(kStages), stage) -
                                       std::begin(kStages));
    WorkStage->setText(QString("%1 (%2/%3)")
                           .arg(QString::fromUtf8(StageName(stage)))
                           .arg(index + 1)
                           .arg(std::size(kStages)));
    WorkProgress->setValue(index);
}

// A compile that started is remembered here, and so is a check.
void MainWindow::WorkFinished() {
    WorkStage->hide();
    WorkProgress->hide();
    CancelButton->hide();
    SetFieldsReadOnly(false);
    RememberCurrentProject();
}

// Boxes turn read-only rather than disabled, so their text can still be read and selected. Check1
// and Check2 are left out because they are always hidden and disabled. The Recent menu also needs
// a non-empty list, and recent_ must already be attached.
void MainWindow::SetFieldsReadOnly(bool read_only) {
    for (QLineEdit* box : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9, Text10})
        box->setReadOnly(read_only);
    for (QWidget* control : std::initializer_list<QWidget*>{Check3, Check4, Check5})
        control->setEnabled(!read_only);
    for (QAction* command : {MENU_NEWPRJ, MENU_OPENPRJ}) command->setEnabled(!read_only);
    MENU_RECENT->setEnabled(!read_only && !recent_->List().empty());
}

// Only a running compile blocks changes; a running check does not.
bool MainWindow::FieldsMayChange() {
    if (!work_->CompileRunning()) return true;
    ui_.Beep();
    return false;
}

// A timeout of 0 keeps the message until another replaces it; the tool tip holds the full text
// when the bar cuts it short.
void MainWindow::ShowNote(const std::string& text, int milliseconds) {
    const QString note = QString::fromStdString(text);
    statusBar()->showMessage(note, milliseconds);
    statusBar()->setToolTip(note);
}

void MainWindow::Form_Load() {
    // The core gets a callback that applies the current font to the controls; the project it loads
    // then goes first in the recent list.
    commands_->MainWindowLoad([this] { ApplyFontToControls(*this, state_.CurrentFont); });
    RememberCurrentProject();
}

FontDialog& MainWindow::FontChooser() {
    // Made once and kept as the window's child, so the chooser keeps its state between uses.
    if (font_dialog_ == nullptr) font_dialog_ = new FontDialog(*commands_, this);
    return *font_dialog_;
}

StoryMapWindow& MainWindow::StoryMap() {
    if (story_map_ == nullptr) {
        // The map gets a function rather than a path, so each refresh reads whatever Text1 names
        // at that moment.
        story_map_ = new StoryMapWindow([this] { return Text(TextField::SourceFile); },
                                        storymap::ReadStoryFile, this);
    }
    return *story_map_;
}

QLineEdit* MainWindow::Box(TextField field) const {
    static constexpr QLineEdit* MainWindow::*kBoxes[] = {
        &MainWindow::Text1, &MainWindow::Text2, &MainWindow::Text3, &MainWindow::Text4,
        &MainWindow::Text5, &MainWindow::Text6, &MainWindow::Text7, &MainWindow::Text8,
        &MainWindow::Text9, &MainWindow::Text10};
    // TextField values run from 1 in Text1 to Text10 order; LargeIcon gives index 7, that is
    // Text8. A value outside 1 to 10 has no box.
    return this->*kBoxes[static_cast<int>(field) - 1];
}

std::string MainWindow::Text(TextField field) const {
    return Box(field)->text().toStdString();
}

void MainWindow::SetText(TextField field, const std::string& value) {
    Box(field)->setText(QString::fromStdString(value));
}

int MainWindow::Check(CheckField field) const {
    switch (field) {
        case CheckField::UseLargeIcon:
            return FromCheckState(Check1->checkState());
        case CheckField::UseTitlePicture:
            return FromCheckState(Check2->checkState());
        case CheckField::Vertical:
            return FromCheckState(Check3->checkState());
        case CheckField::Standalone:
            return FromCheckState(Check4->checkState());
        case CheckField::Color16:
            // Check5 is a push button with two states, so it never reports kIndeterminate.
            return Check5->isChecked() ? kChecked : kUnchecked;
    }
    return kUnchecked;
}

void MainWindow::SetCheck(CheckField field, int state) {
    switch (field) {
        case CheckField::UseLargeIcon:
            Check1->setCheckState(ToCheckState(state));
            break;
        case CheckField::UseTitlePicture:
            Check2->setCheckState(ToCheckState(state));
            break;
        case CheckField::Vertical:
            Check3->setCheckState(ToCheckState(state));
            break;
        case CheckField::Standalone:
            Check4->setCheckState(ToCheckState(state));
            break;
        case CheckField::Color16:
            // Any state but kUnchecked, kIndeterminate included, turns the toggle on.
            Check5->setChecked(state != kUnchecked);
            break;
    }
}

void MainWindow::MENU_NEWPRJ_Click() {
    if (!FieldsMayChange()) return;
    commands_->NewProject();
}

void MainWindow::MENU_OPENPRJ_Click() {
    if (!FieldsMayChange()) return;
    QFileDialog chooser(this, "Open Project");
    UseOwnChooser(chooser, "OpenProjectDialog");
    chooser.setNameFilter("KORA project (*.krv)");
    const std::vector<std::string> recent = recent_->List();
    // The chooser starts in the current source's folder, else in the folder of the first recent
    // project, else in the home folder.
    const std::string near = !Text(TextField::SourceFile).empty() ? Text(TextField::SourceFile)
                             : !recent.empty()                    ? recent.front()
                                                                  : std::string();
    chooser.setDirectory(near.empty() ? QDir::homePath() : FolderOf(near));
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
    // The unsaved-edits question comes only after a file was chosen, so cancelling the chooser
    // never asks it.
    if (!MayReplaceProject()) return;
    // The chosen file takes the same path as a project file dropped on the window.
    commands_->DropOnWindow({chooser.selectedFiles().front().toStdString()});
    RememberCurrentProject();
}

void MainWindow::OpenRecentProject(const std::string& source_path) {
    // Both guards run in order: a running compile refuses with a beep before any question about
    // unsaved edits.
    if (!FieldsMayChange() || !MayReplaceProject()) return;
    commands_->OpenProject(source_path);
    RememberCurrentProject();
}

void MainWindow::ChooseImageFile(TextField field) {
    if (!FieldsMayChange()) return;
    const std::string source = Text(TextField::SourceFile);
    // Pictures are found relative to the source, so without a source there is no folder to choose
    // in.
    if (source.empty()) {
        ui_.ShowMessage(kNotInSourceFolderMessage);
        return;
    }
    // Text9 is the title picture box; the other two boxes take icons.
    QFileDialog chooser(this, Box(field) == Text9 ? "Title picture" : "Icon");
    UseOwnChooser(chooser, "ImageFileDialog");
    chooser.setNameFilters({"BMP (*.bmp *.BMP)", "All files (*)"});
    const QString folder = FolderOf(source);
    chooser.setDirectory(folder);
    // The pictures must lie beside the source: the chooser stays there.
    connect(&chooser, &QFileDialog::directoryEntered, &chooser, [&chooser, folder](const QString&) {
        if (QDir(chooser.directory()) != QDir(folder)) chooser.setDirectory(folder);
    });
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
    // The chosen file takes the same path as a file dropped on that box.
    commands_->DropOnImageField(field, {chooser.selectedFiles().front().toStdString()});
}

bool MainWindow::MayReplaceProject() {
    // The question is asked only when there are unsaved edits; with none, the project may be
    // replaced at once.
    return !commands_->HasUnsavedEdits() || ui_.AskYesNo(Question::kUnsavedEdits);
}

// Every command that may open a project ends here: a project that builds
// another source than the one it names says so in the status bar.
void MainWindow::RememberCurrentProject() {
    // The note is shown with no timeout, so it stays until another message replaces it.
    recent_->Add(state_.CurrentProject);
    RefreshRecentMenu();
    if (const std::string note = commands_->TakeSourceNote(); !note.empty()) ShowNote(note);
}

void MainWindow::RefreshRecentMenu() {
    // The menu is rebuilt from scratch each time, so entries follow the list's current order.
    MENU_RECENT->clear();
    const std::vector<std::string> recent = recent_->List();
    for (size_t i = 0; i < recent.size(); ++i) {
        const std::string& source = recent[i];
        QAction* entry = MENU_RECENT->addAction(
            QString("&%1 %2").arg(i + 1).arg(QString::fromStdString(source + kProjectFileSuffix)));
        entry->setObjectName(QString("MENU_RECENT%1").arg(i + 1));
        // An entry whose source no longer exists stays listed but cannot be chosen.
        entry->setEnabled(FileExists(source));
        // The source is captured by value because the list is a local copy that goes out of scope.
        connect(entry, &QAction::triggered, this, [this, source] { OpenRecentProject(source); });
    }
    // work_ is tested for null because the menu can be rebuilt when no worker is attached.
    MENU_RECENT->setEnabled(!recent.empty() && !(work_ && work_->CompileRunning()));
}

void MainWindow::MENU_Savesettings_Click() {
    // The project is saved under the path that the source box names now.
    commands_->SaveProject(Text(TextField::SourceFile));
    RememberCurrentProject();
}

void MainWindow::MENU_FONT_Click() {
    FontChooser().exec();
    // Cancel applies the unchanged font as well.
    ApplyFontToControls(*this, state_.CurrentFont);
}

void MainWindow::MENU_EXIT_Click() {
    close();
}

void MainWindow::MENU_COMPILE_Click() {
    // A compile that starts is remembered when it ends.
    if (!work_->StartCompile()) RememberCurrentProject();
}

void MainWindow::MENU_CHECK_Click() {
    const std::string source = Text(TextField::SourceFile);
    // The source is captured when the check is chosen, so the log belongs to that source even if
    // Text1 changes while it runs.
    work_->StartCheck(*this, [this, source](const CheckReport& report) {
        ui_.ShowTranslationWindow(source);
        TranslatorHost& log = ui_.TranslationLog();
        // Each check replaces the log: findings first, one line each, then the summary line.
        log.ClearLog();
        for (const FileFinding& finding : report.Findings) log.AppendLogLine(FindingLine(finding));
        log.AppendLogLine(SummaryLine(report));
    });
}

void MainWindow::MENU_REFERENCE_Click() {
    // The path is built on each use from the program folder, so a reference installed later is
    // found.
    const QString path = QString::fromStdString(program_folder_) + "/" + kReferenceFile;
    // Made once; Load is tried again on every use.
    if (reference_ == nullptr) reference_ = new ReferenceWindow(this);
    if (!reference_->Load(path)) {
        // The message shows the path with the platform's own separators.
        ui_.ShowMessage(kReferenceMissingMessage + QDir::toNativeSeparators(path).toStdString());
        return;
    }
    reference_->show();
    reference_->raise();
    reference_->activateWindow();
}

void MainWindow::MENU_VERSION_Click() {
    ui_.ShowMessage(VersionMessage());
}

// Shows the map of the source the window names now, drawn afresh.
void MainWindow::MENU_STORYMAP_Click() {
    StoryMapWindow& map = StoryMap();
    map.show();
    map.raise();
    map.activateWindow();
    // Refresh comes after showing, so a window that was already open is drawn again as well.
    map.Refresh();
}

void MainWindow::Command1_Click() {
    // The button and the Compile menu share one path.
    MENU_COMPILE_Click();
}

bool MainWindow::Form_Unload() {
    // When the close steps refuse, nothing is remembered and the window stays.
    if (!commands_->CloseSteps()) return false;
    // Remembered at close so the recent list holds the project the window ended with.
    RememberCurrentProject();
    return true;
}

// MENU_EXIT reaches here through close(); the program end runs only once the event is accepted.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!Form_Unload()) {
        event->ignore();
        return;
    }
    event->accept();
    if (program_end_) program_end_();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Every drag is accepted whatever it carries; DroppedFilePaths decides what a drop yields.
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    // A drop anywhere on the window outside the boxes with their own handlers lands here.
    FilesDroppedOnWindow(DroppedFilePaths(*event->mimeData()));
}

void MainWindow::FilesDroppedOnWindow(const std::vector<std::string>& paths) {
    if (!FieldsMayChange()) return;
    commands_->DropOnWindow(paths);
    // A dropped project may replace the fields, so it is remembered like an opened one.
    RememberCurrentProject();
}

void MainWindow::SourceDropped(const std::vector<std::string>& paths) {
    if (!FieldsMayChange()) return;
    // Not remembered: a source dropped on its box does not open a project here.
    commands_->DropOnSourceField(paths);
}

void MainWindow::LargeIconDropped(const std::vector<std::string>& paths) {
    if (!FieldsMayChange()) return;
    commands_->DropOnImageField(TextField::LargeIcon, paths);
}

void MainWindow::TitlePictureDropped(const std::vector<std::string>& paths) {
    if (!FieldsMayChange()) return;
    commands_->DropOnImageField(TextField::TitlePicture, paths);
}

void MainWindow::SmallIconDropped(const std::vector<std::string>& paths) {
    if (!FieldsMayChange()) return;
    commands_->DropOnImageField(TextField::SmallIcon, paths);
}

}  // namespace kora
