#include "main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

#include "apply_font.h"
#include "compile.h"
#include "dropped_files.h"
#include "font_dialog.h"
#include "project.h"
#include "user_interface.h"
#include "version.h"

namespace kora {

namespace {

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

}  // namespace

MainWindow::MainWindow(ProgramState& state, UserInterface& ui) : state_(state), ui_(ui) {
    setObjectName("Form2");
    setWindowTitle(QString::fromUtf8("koraコンパイラ"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    CreateControls();
    CreateMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setAcceptDrops(true);
    ConnectControls();
}

MainWindow::~MainWindow() = default;

void MainWindow::Attach(ProjectCommands& commands, Compiler& compiler) {
    commands_ = &commands;
    compiler_ = &compiler;
}

void MainWindow::ConnectControls() {
    connect(MENU_NEWPRJ, &QAction::triggered, this, [this] { MENU_NEWPRJ_Click(); });
    connect(MENU_Savesettings, &QAction::triggered, this, [this] { MENU_Savesettings_Click(); });
    connect(MENU_FONT, &QAction::triggered, this, [this] { MENU_FONT_Click(); });
    connect(MENU_EXIT, &QAction::triggered, this, [this] { MENU_EXIT_Click(); });
    connect(MENU_COMPILE, &QAction::triggered, this, [this] { MENU_COMPILE_Click(); });
    connect(MENU_VERSION, &QAction::triggered, this, [this] { MENU_VERSION_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    // Enter in a field presses the default button, as it does in a dialog.
    for (QLineEdit* box : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9, Text10}) {
        connect(box, &QLineEdit::returnPressed, Command1, &QPushButton::click);
    }
    // A project file may leave Check3 indeterminate; the user can only check
    // or uncheck it again.
    connect(Check3, &QCheckBox::clicked, this, [this] { Check3->setTristate(false); });

    new DropForwarder(*Text1, [this](const DroppedPaths& paths) { SourceDropped(paths); });
    new DropForwarder(*Text8, [this](const DroppedPaths& paths) { LargeIconDropped(paths); });
    new DropForwarder(*Text9, [this](const DroppedPaths& paths) { TitlePictureDropped(paths); });
    new DropForwarder(*Text10, [this](const DroppedPaths& paths) { SmallIconDropped(paths); });
}

void MainWindow::Form_Load() {
    commands_->MainWindowLoad([this] { ApplyFontToControls(*this, state_.CurrentFont); });
}

FontDialog& MainWindow::FontChooser() {
    if (font_dialog_ == nullptr) font_dialog_ = new FontDialog(*commands_, this);
    return *font_dialog_;
}

QLineEdit* MainWindow::Box(TextField field) const {
    static constexpr QLineEdit* MainWindow::*kBoxes[] = {
        &MainWindow::Text1, &MainWindow::Text2, &MainWindow::Text3, &MainWindow::Text4,
        &MainWindow::Text5, &MainWindow::Text6, &MainWindow::Text7, &MainWindow::Text8,
        &MainWindow::Text9, &MainWindow::Text10};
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
            Check5->setChecked(state != kUnchecked);
            break;
    }
}

void MainWindow::MENU_NEWPRJ_Click() {
    commands_->NewProject();
}

void MainWindow::MENU_Savesettings_Click() {
    commands_->SaveProject(Text(TextField::SourceFile));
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
    compiler_->CompileProject();
}

void MainWindow::MENU_VERSION_Click() {
    ui_.ShowMessage(VersionMessage());
}

void MainWindow::Command1_Click() {
    compiler_->CompileProject();
}

bool MainWindow::Form_Unload() {
    return commands_->CloseSteps();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!Form_Unload()) {
        event->ignore();
        return;
    }
    event->accept();
    if (program_end_) program_end_();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    FilesDroppedOnWindow(DroppedFilePaths(*event->mimeData()));
}

void MainWindow::FilesDroppedOnWindow(const std::vector<std::string>& paths) {
    commands_->DropOnWindow(paths);
}

void MainWindow::SourceDropped(const std::vector<std::string>& paths) {
    commands_->DropOnSourceField(paths);
}

void MainWindow::LargeIconDropped(const std::vector<std::string>& paths) {
    commands_->DropOnImageField(TextField::LargeIcon, paths);
}

void MainWindow::TitlePictureDropped(const std::vector<std::string>& paths) {
    commands_->DropOnImageField(TextField::TitlePicture, paths);
}

void MainWindow::SmallIconDropped(const std::vector<std::string>& paths) {
    commands_->DropOnImageField(TextField::SmallIcon, paths);
}

}  // namespace kora
