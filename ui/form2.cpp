/*
 * Builds the main window and forwards its menu items, button, drops and close to the project
 * commands and compiler that Attach supplies. Attach therefore has to come before any of these
 * handlers runs. Text and Check map the project's field enums onto the text boxes and check boxes,
 * converting between Qt check states and the program's own three values. The font dialog is made
 * on first use and kept. Closing asks the project's CloseSteps, and only a close that is accepted
 * calls the program-end callback.
 */
#include "form2.h"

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
#include "form3.h"
#include "project.h"
#include "user_interface.h"
#include "version.h"

namespace kora {

namespace {

// Any value other than unchecked or indeterminate is shown as checked.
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

// Both Qt::Checked and any other state come back as kChecked.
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

Form2::Form2(ProgramState& state, UserInterface& ui) : state_(state), ui_(ui) {
    setObjectName("Form2");
    setWindowTitle(QString::fromUtf8("koraコンパイラ"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    CreateControls();
    CreateMenus();
    // The fixed size constraint holds the window at its layout's size hint, so the user cannot
    // resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setAcceptDrops(true);
    // ConnectControls runs last, because it uses the menu actions and controls, which must exist
    // by then.
    ConnectControls();
}

Form2::~Form2() = default;

// Stores the collaborators as pointers; every handler below dereferences them, so this call must
// precede Form_Load and any user event.
void Form2::Attach(ProjectCommands& commands, Compiler& compiler) {
    commands_ = &commands;
    compiler_ = &compiler;
}

void Form2::ConnectControls() {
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

    // Each forwarder is parented to its box, so the box deletes it. Drops on these four boxes go
    // to their own handlers and not to the window's dropEvent.
    new DropForwarder(*Text1, [this](const DroppedPaths& paths) { Text1_OLEDragDrop(paths); });
    new DropForwarder(*Text8, [this](const DroppedPaths& paths) { Text8_OLEDragDrop(paths); });
    new DropForwarder(*Text9, [this](const DroppedPaths& paths) { Text9_OLEDragDrop(paths); });
    new DropForwarder(*Text10, [this](const DroppedPaths& paths) { Text10_OLEDragDrop(paths); });
}

void Form2::Form_Load() {
    // The font is applied through a callback, so MainWindowLoad decides when it happens.
    commands_->MainWindowLoad([this] { ApplyFontToControls(*this, state_.CurrentFont); });
}

void Form2::LoadProject(const std::string& Filename) {
    commands_->LoadProject(Filename);
}

Form3& Form2::FontDialog() {
    // Made once, parented to this window and then kept, so the dialog's list and sample survive
    // from one use to the next.
    if (font_dialog_ == nullptr) font_dialog_ = new Form3(*commands_, this);
    return *font_dialog_;
}

QLineEdit* Form2::Box(TextField field) const {
    static constexpr QLineEdit* Form2::*kBoxes[] = {
        &Form2::Text1, &Form2::Text2, &Form2::Text3, &Form2::Text4, &Form2::Text5,
        &Form2::Text6, &Form2::Text7, &Form2::Text8, &Form2::Text9, &Form2::Text10};
    // TextField values start at 1, so Text1 maps to index 0 and, for example, Text8 maps to
    // kBoxes[7]; the value must lie between 1 and 10.
    return this->*kBoxes[static_cast<int>(field) - 1];
}

std::string Form2::Text(TextField field) const {
    return Box(field)->text().toStdString();
}

void Form2::SetText(TextField field, const std::string& value) {
    Box(field)->setText(QString::fromStdString(value));
}

int Form2::Check(CheckField field) const {
    switch (field) {
        case CheckField::Check1:
            return FromCheckState(Check1->checkState());
        case CheckField::Check2:
            return FromCheckState(Check2->checkState());
        case CheckField::Check3:
            return FromCheckState(Check3->checkState());
        case CheckField::Check4:
            return FromCheckState(Check4->checkState());
        case CheckField::Check5:
            // Check5 has only two states, so it never reports kIndeterminate.
            return Check5->isChecked() ? kChecked : kUnchecked;
    }
    // Reached only for a value that names none of the enum's members.
    return kUnchecked;
}

void Form2::SetCheck(CheckField field, int state) {
    switch (field) {
        case CheckField::Check1:
            Check1->setCheckState(ToCheckState(state));
            break;
        case CheckField::Check2:
            Check2->setCheckState(ToCheckState(state));
            break;
        case CheckField::Check3:
            Check3->setCheckState(ToCheckState(state));
            break;
        case CheckField::Check4:
            Check4->setCheckState(ToCheckState(state));
            break;
        case CheckField::Check5:
            // Any state other than unchecked, kIndeterminate included, checks Check5.
            Check5->setChecked(state != kUnchecked);
            break;
    }
}

void Form2::MENU_NEWPRJ_Click() {
    commands_->NewProject();
}

void Form2::MENU_Savesettings_Click() {
    commands_->SaveProject(Text(TextField::Text1));
}

void Form2::MENU_FONT_Click() {
    FontDialog().exec();
    // Cancel applies the unchanged font as well.
    ApplyFontToControls(*this, state_.CurrentFont);
}

void Form2::MENU_EXIT_Click() {
    // close goes through closeEvent, so the project's close steps can still keep the window open.
    close();
}

void Form2::MENU_COMPILE_Click() {
    compiler_->CompileProject();
}

void Form2::MENU_VERSION_Click() {
    ui_.ShowMessage("KORA Scenario Compiler version " + VersionText());
}

void Form2::Command1_Click() {
    // Does the same as the Compile menu item; Enter in any of the ten text boxes also reaches this
    // handler.
    compiler_->CompileProject();
}

bool Form2::Form_Unload() {
    return commands_->CloseSteps();
}

void Form2::closeEvent(QCloseEvent* event) {
    // A refused close is ignored, which keeps the window open and skips program_end_.
    if (!Form_Unload()) {
        event->ignore();
        return;
    }
    event->accept();
    // program_end_ is optional and runs only after a close has been accepted.
    if (program_end_) program_end_();
}

void Form2::dragEnterEvent(QDragEnterEvent* event) {
    // Accepting the drag when it enters is what lets the drop reach dropEvent.
    event->acceptProposedAction();
}

void Form2::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    // Drops anywhere on the window except the four forwarded boxes arrive here.
    Form_OLEDragDrop(DroppedFilePaths(*event->mimeData()));
}

void Form2::Form_OLEDragDrop(const std::vector<std::string>& paths) {
    commands_->DropOnWindow(paths);
}

void Form2::Text1_OLEDragDrop(const std::vector<std::string>& paths) {
    commands_->DropOnSourceField(paths);
}

void Form2::Text8_OLEDragDrop(const std::vector<std::string>& paths) {
    commands_->DropOnImageField(TextField::Text8, paths);
}

void Form2::Text9_OLEDragDrop(const std::vector<std::string>& paths) {
    commands_->DropOnImageField(TextField::Text9, paths);
}

void Form2::Text10_OLEDragDrop(const std::vector<std::string>& paths) {
    commands_->DropOnImageField(TextField::Text10, paths);
}

}  // namespace kora
