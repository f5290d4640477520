/*
 * Builds a fixed-size modal dialog that lists the installed font families, previews the selected
 * family in a sample label, and passes the sample's family to the project commands when OK is
 * pressed. The list is filled once, on the first show. After that, each show finds the list and
 * the sample as they were left.
 */
#include "ui/font_dialog.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "project/project.h"
#include "ui/layout_font.h"
#include "ui/twips.h"

namespace kora {

FontDialog::FontDialog(ProjectCommands& commands, QWidget* parent)
    : QDialog(parent), commands_(commands) {
    setObjectName("Form3");
    setWindowTitle("Font Change");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The size is given in twips and converted to pixels.
    setFixedSize(TwipsToPixels(4680), TwipsToPixels(3945));
    setModal(true);

    Label1 = new QLabel("Available fonts", this);
    Label1->setObjectName("Label1");
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    Label2 = new QLabel(QString::fromUtf8(kFontSampleText), this);
    Label2->setObjectName("Label2");
    // The sample starts in the layout font, so OK pressed before any selection passes that font's
    // family.
    Label2->setFont(LayoutFont());
    Label2->setFrameShape(QFrame::Box);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setMinimumHeight(36);
    Command1 = new QPushButton("OK", this);
    Command1->setObjectName("Command1");
    // As the default button, OK is pressed by Enter anywhere in the dialog.
    Command1->setDefault(true);
    Command1->setAutoDefault(true);
    Command2 = new QPushButton("Cancel", this);
    Command2->setObjectName("Command2");
    Command2->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(List1, 1, 0, 1, 2);
    layout->addWidget(Label2, 2, 0, 1, 2);
    layout->addWidget(Command1, 3, 0);
    layout->addWidget(Command2, 3, 1);
    layout->setRowStretch(1, 1);

    // A selection, by mouse or keys, is the click; the current row that focus
    // alone sets is not.
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] { List1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void FontDialog::showEvent(QShowEvent* event) {
    // loaded_ makes Form_Load run only on the first show, and it runs before the base class's show
    // so the list is already filled when the dialog appears.
    if (!loaded_) Form_Load();
    QDialog::showEvent(event);
}

void FontDialog::Form_Load() {
    loaded_ = true;
    List1->clear();
    List1->addItems(QFontDatabase::families());
}

void FontDialog::List1_Click() {
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    // An emptied selection leaves the sample as it was.
    if (selected.isEmpty()) return;
    QListWidgetItem* item = selected.front();
    QFont font = Label2->font();
    font.setFamily(item->text());
    // Only the family comes from the list: the sample keeps its size, and its style flags are
    // reset to plain.
    font.setBold(false);
    font.setItalic(false);
    font.setStrikeOut(false);
    font.setUnderline(false);
    Label2->setFont(font);
    Label2->setText(QString::fromUtf8(kFontSampleText));
}

void FontDialog::Command1_Click() {
    // The sample, not the list, holds the choice: OK without a click keeps
    // whatever the sample showed last.
    commands_.ChangeFont(Label2->font().family().toStdString());
    accept();
}

void FontDialog::Command2_Click() {
    // Cancel leaves the project's font unchanged, but the sample keeps the last selection for the
    // dialog's next use.
    reject();
}

}  // namespace kora
