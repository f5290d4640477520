// The controls and menus of the main window, in the window's control order.
#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <initializer_list>
#include <string>

#include "project/project_fields.h"
#include "ui/field_bound_validator.h"
#include "ui/layout_font.h"
#include "ui/main_window.h"
#include "ui/picture_thumbnail.h"
#include "ui/twips.h"

namespace kora {

namespace {

// Returns the control, so creating it and naming it fit in one expression; the object name lets
// code and tests find the control by name.
template <typename Control>
Control* Named(Control* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// Captions get the fixed layout face and size rather than the parent's font.
QLabel* CaptionLabel(const char* name, const char* caption, QWidget* parent) {
    auto* label = Named(new QLabel(QString::fromUtf8(caption), parent), name);
    label->setFont(LayoutFont());
    return label;
}

QLineEdit* TextBox(const char* name, QWidget* parent) {
    return Named(new QLineEdit(parent), name);
}

// A caption label standing above its text box and the box's thumbnail.
QVBoxLayout* PictureField(QLabel* label, QLineEdit* box, PictureThumbnail* thumbnail) {
    // Tight spacing keeps the caption close to its box, with the thumbnail to the box's right.
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    column->addWidget(label);
    auto* row = new QHBoxLayout;
    row->setSpacing(3);
    row->addWidget(box);
    row->addWidget(thumbnail);
    column->addLayout(row);
    return column;
}

// A caption label standing above its text box.
QVBoxLayout* Field(QLabel* label, QLineEdit* box) {
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    column->addWidget(label);
    column->addWidget(box);
    return column;
}

// The stretch values split the row's width; 3 against 1 gives the left field three quarters.
QHBoxLayout* FieldPair(QVBoxLayout* left, int left_stretch, QVBoxLayout* right, int right_stretch) {
    auto* row = new QHBoxLayout;
    row->addLayout(left, left_stretch);
    row->addLayout(right, right_stretch);
    return row;
}

// Always checked and never seen: the compile always takes the large icon and
// the title picture.
QCheckBox* HiddenCheckedBox(const char* name, const char* caption, QWidget* parent) {
    // Unchecking is impossible because the box is disabled and never shown.
    auto* box = Named(new QCheckBox(QString::fromUtf8(caption), parent), name);
    box->setChecked(true);
    box->setEnabled(false);
    box->setVisible(false);
    return box;
}

}  // namespace

void MainWindow::CreateControls() {
    auto* client = new QWidget(this);
    // The client size is given in twips and converted; with the fixed layout constraint, the
    // window is sized around it.
    client->setFixedSize(TwipsToPixels(4950), TwipsToPixels(7455));
    setCentralWidget(client);

    // Qt's default focus chain follows the order of creation, so Tab moves through the fields in
    // this order.
    Label1 = CaptionLabel("Label1", "ソースファイル", client);
    Text1 = TextBox("Text1", client);
    Label2 = CaptionLabel("Label2", "出力prcファイル名", client);
    Text2 = TextBox("Text2", client);
    Label7 = CaptionLabel("Label7", "パーム上での名前", client);
    Text7 = TextBox("Text7", client);
    Label3 = CaptionLabel("Label3", "クリエイターID", client);
    Text3 = TextBox("Text3", client);
    Label4 = CaptionLabel("Label4", "シナリオ名", client);
    Text4 = TextBox("Text4", client);
    Label5 = CaptionLabel("Label5", "作者", client);
    Text5 = TextBox("Text5", client);
    Label6 = CaptionLabel("Label6", "製作日時", client);
    Text6 = TextBox("Text6", client);
    Check1 = HiddenCheckedBox("Check1", "アイコンを変更する", client);
    Label10 = CaptionLabel("Label10", "アイコン(大)", client);
    Text8 = TextBox("Text8", client);
    Label12 = CaptionLabel("Label12", "アイコン(小)", client);
    Text10 = TextBox("Text10", client);
    Check2 = HiddenCheckedBox("Check2", "タイトル画像を変更する", client);
    Label11 = CaptionLabel("Label11", "タイトル画像", client);
    Text9 = TextBox("Text9", client);
    Thumbnail8 = Named(new PictureThumbnail(client), "Thumbnail8");
    Thumbnail9 = Named(new PictureThumbnail(client), "Thumbnail9");
    Thumbnail10 = Named(new PictureThumbnail(client), "Thumbnail10");
    Check3 = Named(new QCheckBox(QString::fromUtf8("縦書きモード"), client), "Check3");
    // Only Check3 of the real check boxes takes the layout font.
    Check3->setFont(LayoutFont());
    Check4 = Named(new QCheckBox(QString::fromUtf8("単独アプリにする"), client), "Check4");
    Check5 = Named(new QPushButton(QString::fromUtf8("16bit拡張を使用する"), client), "Check5");
    // Checkable makes the push button stay down when pressed, so it works as an on/off switch.
    Check5->setCheckable(true);
    Command1 = Named(new QPushButton(QString::fromUtf8("コンパイル"), client), "Command1");
    Command1->setFont(LayoutFont());
    // As the default button it takes Enter, which the boxes also forward to it.
    Command1->setDefault(true);

    auto* rows = new QVBoxLayout(client);
    rows->setContentsMargins(8, 6, 8, 8);
    rows->setSpacing(4);
    rows->addLayout(Field(Label1, Text1));
    rows->addLayout(Field(Label2, Text2));
    // The name on the handheld takes three quarters of the row and the creator ID one quarter.
    rows->addLayout(FieldPair(Field(Label7, Text7), 3, Field(Label3, Text3), 1));
    rows->addLayout(Field(Label4, Text4));
    rows->addLayout(Field(Label5, Text5));
    rows->addLayout(Field(Label6, Text6));
    rows->addWidget(Check1);
    // The two icons share their row equally.
    rows->addLayout(FieldPair(PictureField(Label10, Text8, Thumbnail8), 1,
                              PictureField(Label12, Text10, Thumbnail10), 1));
    rows->addWidget(Check2);
    rows->addLayout(PictureField(Label11, Text9, Thumbnail9));
    rows->addWidget(Check3);
    rows->addWidget(Check4);
    // The stretch pushes Check5 and Command1 to the bottom of the fixed-size client.
    rows->addStretch(1);
    rows->addWidget(Check5);
    rows->addWidget(Command1);

    // Each box refuses, as it is typed, what the compile would refuse; the
    // box of the name on the handheld and of the creator also stop at the
    // characters they take.
    for (int index = static_cast<int>(TextField::SourceFile);
         index <= static_cast<int>(TextField::SmallIcon); ++index) {
        const auto field = static_cast<TextField>(index);
        // Every field other than these two gets 0 here.
        const int characters = field == TextField::PalmName    ? kPalmNameLimit
                               : field == TextField::CreatorId ? kCreatorIdLimit
                                                               : 0;
        Box(field)->setValidator(new FieldBoundValidator(
            *Box(field), field, characters,
            [this](const std::string& message) { ShowNote(message, 8000); }));
    }

    statusBar()->setObjectName("StatusBar");
    // No size grip, since the window cannot be resized.
    statusBar()->setSizeGripEnabled(false);
    WorkStage = Named(new QLabel(statusBar()), "WorkStage");
    WorkProgress = Named(new QProgressBar(statusBar()), "WorkProgress");
    WorkProgress->setTextVisible(false);
    WorkProgress->setMaximumWidth(TwipsToPixels(1200));
    CancelButton = Named(new QPushButton(QString::fromUtf8("中止"), statusBar()), "CancelButton");
    // Permanent widgets sit at the right of the bar and stay visible beside notes; the stage label
    // takes the spare width.
    statusBar()->addPermanentWidget(WorkStage, 1);
    statusBar()->addPermanentWidget(WorkProgress);
    statusBar()->addPermanentWidget(CancelButton);
    // Hidden until WorkStarted shows them.
    for (QWidget* control : std::initializer_list<QWidget*>{WorkStage, WorkProgress, CancelButton})
        control->hide();
}

void MainWindow::CreateMenus() {
    FileMenu = Named(menuBar()->addMenu("&File"), "FileMenu");
    MENU_NEWPRJ = Named(FileMenu->addAction("&New Project"), "MENU_NEWPRJ");
    MENU_OPENPRJ = Named(FileMenu->addAction(QString::fromUtf8("&Open Project…")), "MENU_OPENPRJ");
    MENU_OPENPRJ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    MENU_RECENT = Named(FileMenu->addMenu("&Recent Projects"), "MENU_RECENT");
    MENU_Savesettings = Named(FileMenu->addAction("&Save Project"), "MENU_Savesettings");
    MENU_Savesettings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    MENU_DELIM1 = Named(FileMenu->addSeparator(), "MENU_DELIM1");
    MENU_FONT = Named(FileMenu->addAction("Change &font"), "MENU_FONT");
    MENU_DELIM2 = Named(FileMenu->addSeparator(), "MENU_DELIM2");
    MENU_EXIT = Named(FileMenu->addAction("E&xit"), "MENU_EXIT");
    // Compile and Check sit on the menu bar itself, so one click runs them without opening a menu.
    MENU_COMPILE = Named(menuBar()->addAction("&Compile"), "MENU_COMPILE");
    // Beside Compile: every finding of the project at once, nothing built.
    MENU_CHECK = Named(menuBar()->addAction("Chec&k"), "MENU_CHECK");
    ViewMenu = Named(menuBar()->addMenu("&View"), "ViewMenu");
    MENU_STORYMAP = Named(ViewMenu->addAction("&Story Map"), "MENU_STORYMAP");
    HelpMenu = Named(menuBar()->addMenu("&Help"), "HelpMenu");
    MENU_REFERENCE = Named(HelpMenu->addAction("Scenario language &reference"), "MENU_REFERENCE");
    MENU_VERSION = Named(HelpMenu->addAction("&Version"), "MENU_VERSION");
}

}  // namespace kora
