// The font dialog and the interface font: OK and Cancel, the sample as the
// holder of the choice, the dialog kept between uses, and which windows take
// a new font.
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "tests/ui/window_harness.h"
#include "ui/font_dialog.h"
#include "ui/translation_window.h"

using namespace kora;
using kora::test::WhenShown;
using kora::test::WindowHarness;

namespace {

// A family other than the layout face that the window system lists.
QString SomeOtherFamily(const QListWidget& list) {
    // Walks the rows in order and returns the first family whose text differs from kDefaultFont;
    // with the list filled from QFontDatabase::families(), that is any listed face other than the
    // layout one.
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->text() != QString::fromUtf8(kDefaultFont))
            return list.item(row)->text();
    }
    // Reached when the list is empty or lists only the layout face; the cancel test guards this
    // empty result with QVERIFY(!clicked.isEmpty()).
    return {};
}

// Opens the font dialog through the menu, clicks the entry `family` unless it
// is empty, then presses the button `button` of the dialog.
void UseFontCommand(WindowHarness& harness, const QString& family, const char* button) {
    // The script is registered before the menu is triggered, since triggering shows Form3 and the
    // script has to be waiting to act on it; Ran() afterwards proves that it did.
    WhenShown script("Form3", [&](QWidget& dialog) {
        auto* list = dialog.findChild<QListWidget*>("List1");
        // An empty family leaves the current entry alone, so OK then stores whatever family the
        // sample label already holds.
        if (!family.isEmpty()) {
            const auto found = list->findItems(family, Qt::MatchExactly);
            list->setCurrentItem(found.front());
        }
        QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
    });
    harness.Window().MENU_FONT->trigger();
    QVERIFY(script.Ran());
}

}  // namespace

class FontDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void dialogHasItsControls();
    void okWithoutClickStoresTheSampleFont();
    void cancelKeepsFontButSampleRemembersClick();
    void mainWindowTakesNewFontAtOnce();
    void translationWindowTakesFontOnlyWhenFirstLoaded();
    void clickResetsSampleStyle();
};

// Before its first showing List1 is empty; opening the dialog once through the menu and cancelling
// fills it with one row per family of QFontDatabase::families().
void FontDialogTest::dialogHasItsControls() {
    WindowHarness harness;
    harness.session.Start("");
    FontDialog& dialog = harness.Window().FontChooser();
    QCOMPARE(dialog.windowTitle(), QString("Font Change"));
    QCOMPARE(dialog.size(), QSize(312, 263));
    QCOMPARE(dialog.Label1->text(), QString("Available fonts"));
    QCOMPARE(dialog.Label2->text(), QString::fromUtf8("The Sample Text：サンプルテキスト日本語"));
    QCOMPARE(dialog.Label2->frameShape(), QFrame::Box);
    QVERIFY(dialog.Label2->alignment() & Qt::AlignHCenter);
    QCOMPARE(dialog.Command1->text(), QString("OK"));
    QVERIFY(dialog.Command1->isDefault());
    QCOMPARE(dialog.Command2->text(), QString("Cancel"));
    QCOMPARE(dialog.List1->count(), 0);  // filled when first shown
    UseFontCommand(harness, {}, "Command2");
    QCOMPARE(dialog.List1->count(), QFontDatabase::families().size());
    QVERIFY(dialog.List1->count() > 0);
}

// The stored "Other Face" becomes CurrentFont at Start, yet OK with no click stores kDefaultFont:
// OK takes the sample label's family, which starts at the layout face, not the current font.
void FontDialogTest::okWithoutClickStoresTheSampleFont() {
    WindowHarness harness;
    harness.store.Write(kSettingsApplication, kSettingsSection, kCurrentFontKey, "Other Face");
    harness.session.Start("");
    QCOMPARE(harness.state.CurrentFont, std::string("Other Face"));
    UseFontCommand(harness, {}, "Command1");
    QCOMPARE(harness.state.CurrentFont, std::string(kDefaultFont));
    QCOMPARE(harness.Stored(kCurrentFontKey), std::string(kDefaultFont));
    QVERIFY(harness.Window().FontChooser().isHidden());
}

// Three uses of one dialog: the first only fills the list, the second clicks a family and cancels,
// and the third presses OK without a click and stores that clicked family, because the sample kept
// it.
void FontDialogTest::cancelKeepsFontButSampleRemembersClick() {
    WindowHarness harness;
    harness.session.Start("");
    FontDialog* dialog = &harness.Window().FontChooser();
    UseFontCommand(harness, {}, "Command2");  // loads the list
    const QString clicked = SomeOtherFamily(*dialog->List1);
    QVERIFY(!clicked.isEmpty());
    const int listed = dialog->List1->count();

    UseFontCommand(harness, clicked, "Command2");
    QCOMPARE(harness.state.CurrentFont, std::string(kDefaultFont));
    QCOMPARE(&harness.Window().FontChooser(), dialog);  // hidden, not destroyed
    QCOMPARE(dialog->Label2->font().family(), clicked);

    UseFontCommand(harness, {}, "Command1");
    QCOMPARE(dialog->List1->count(), listed);  // not refilled
    QCOMPARE(harness.state.CurrentFont, clicked.toStdString());
    QCOMPARE(harness.Stored(kCurrentFontKey), clicked.toStdString());
}

void FontDialogTest::mainWindowTakesNewFontAtOnce() {
    WindowHarness harness;
    harness.session.Start("");
    // show() fills the list so that a family can be picked, and hide() lets the menu show the
    // dialog again inside UseFontCommand.
    harness.Window().FontChooser().show();  // loads the list
    const QString chosen = SomeOtherFamily(*harness.Window().FontChooser().List1);
    harness.Window().FontChooser().hide();
    UseFontCommand(harness, chosen, "Command1");
    for (const char* name : {"Label1", "Text1", "Check3", "Check5", "Command1"}) {
        QCOMPARE(harness.Find<QWidget>(name)->font().family(), chosen);
    }
    // The family changes but the point size stays 9.
    QCOMPARE(harness.Window().Command1->font().pointSize(), 9);
}

void FontDialogTest::translationWindowTakesFontOnlyWhenFirstLoaded() {
    WindowHarness harness;
    harness.store.Write(kSettingsApplication, kSettingsSection, kCurrentFontKey, "First Face");
    harness.session.Start("");
    // The translation window is not built until Form() is first called, so it takes the font
    // current at that moment, "First Face", and keeps it after OK changes the main window's font.
    QVERIFY(!harness.translation.IsLoaded());
    TranslationWindow& form = harness.translation.Form();
    QCOMPARE(form.Text2->font().family(), QString("First Face"));
    UseFontCommand(harness, {}, "Command1");  // stores the layout face
    QCOMPARE(harness.Window().Text1->font().family(), QString::fromUtf8(kDefaultFont));
    QCOMPARE(form.Text2->font().family(), QString("First Face"));
}

void FontDialogTest::clickResetsSampleStyle() {
    WindowHarness harness;
    harness.session.Start("");
    FontDialog& dialog = harness.Window().FontChooser();
    // The sample's style bits and its text are changed first, so choosing row 0 is seen resetting
    // all of them: the plain family of that row at size 9, with kFontSampleText.
    dialog.show();
    QFont styled = dialog.Label2->font();
    styled.setBold(true);
    styled.setItalic(true);
    styled.setUnderline(true);
    styled.setStrikeOut(true);
    dialog.Label2->setFont(styled);
    dialog.Label2->setText("changed");
    dialog.List1->setCurrentRow(0);
    const QFont sample = dialog.Label2->font();
    QCOMPARE(sample.family(), dialog.List1->item(0)->text());
    QVERIFY(!sample.bold() && !sample.italic() && !sample.underline() && !sample.strikeOut());
    QCOMPARE(sample.pointSize(), 9);
    QCOMPARE(dialog.Label2->text(), QString::fromUtf8(kFontSampleText));
    dialog.hide();
}

QTEST_MAIN(FontDialogTest)
#include "font_dialog_test.moc"
