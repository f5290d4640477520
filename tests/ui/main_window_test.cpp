// The main window: its controls and menus, the commands, drops and
// close it forwards, and what its load leaves in the settings store.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTranslator>

#include "project/project.h"
#include "tests/ui/window_harness.h"
#include "ui/apply_font.h"
#include "ui/picture_thumbnail.h"
#include "ui/reference_window.h"
#include "ui/system_translations.h"
#include "ui/window_user_interface.h"
#include "version.h"

using namespace kora;
using kora::test::DropFiles;
using kora::test::WindowHarness;
using kora::test::WriteFile;

namespace {

// Types text the way a keyboard with an input method delivers it: one key
// event per character, carrying the character.
void TypeText(QWidget& box, const QString& text) {
    // Every event carries Qt::Key_A as its key; only the event text holds the character, so the
    // box inserts `character` itself, not an a. Each press is followed by its release.
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(character));
        QApplication::sendEvent(&box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QString(character));
        QApplication::sendEvent(&box, &release);
    }
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void controlsCarryTheirNamesAndCaptions_data();
    void controlsCarryTheirNamesAndCaptions();
    void windowHasItsFixedSize();
    void alwaysCheckedBoxesAreHiddenAndDisabled();
    void check5IsAToggleButtonAcrossTheWidth();
    void typingStopsAtMaximumLength_data();
    void typingStopsAtMaximumLength();
    void fieldsRefuseWhatTheCompileWouldRefuse_data();
    void fieldsRefuseWhatTheCompileWouldRefuse();
    void longerTextFromAProjectIsKeptWhole();
    void checkStatesMapToProjectValues_data();
    void checkStatesMapToProjectValues();
    void menusHaveTheirEntries_data();
    void menusHaveTheirEntries();
    void firstStartWritesDefaultsAndTheLayoutFont();
    void startUpArgumentLoadsQuotedProject();
    void copiedProjectSaysWhichSourceItBuilds();
    void ctrlSSavesProjectWithoutMenu();
    void newProjectClearsFields();
    void versionMessage();
    void referenceShowsTheInstalledReference();
    void missingReferenceIsNamed();
    void messageBoxButtonsFollowTheDesktopLanguage();
    void imageBoxesShowThumbnails();
    void compileRequestReachesChecks_data();
    void compileRequestReachesChecks();
    void drops_data();
    void drops();
    void closeDuringCompileBeepsAndStays_data();
    void closeDuringCompileBeepsAndStays();
    void closeWhenIdleSavesAndEndsProgram();
};

void MainWindowTest::controlsCarryTheirNamesAndCaptions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // Each row is a widget object name and the caption it must show; rows are named by that object
    // name, so a failure points at the control.
    const char* rows[][2] = {
        {"Label1", "ソースファイル"},
        {"Label2", "出力prcファイル名"},
        {"Label7", "パーム上での名前"},
        {"Label3", "クリエイターID"},
        {"Label4", "シナリオ名"},
        {"Label5", "作者"},
        {"Label6", "製作日時"},
        {"Check1", "アイコンを変更する"},
        {"Label10", "アイコン(大)"},
        {"Label12", "アイコン(小)"},
        {"Check2", "タイトル画像を変更する"},
        {"Label11", "タイトル画像"},
        {"Check3", "縦書きモード"},
        {"Check4", "単独アプリにする"},
        {"Check5", "16bit拡張を使用する"},
        {"Command1", "コンパイル"},
    };
    for (const auto& row : rows) {
        QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromUtf8(row[1]);
    }
}

void MainWindowTest::controlsCarryTheirNamesAndCaptions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    WindowHarness harness;
    // Looked up by object name anywhere under the main window, so the name itself is part of what
    // is checked.
    QWidget* control = harness.Window().findChild<QWidget*>(name);
    QVERIFY2(control != nullptr, qPrintable(name));
    QString text;
    // Only a QLabel or a QAbstractButton, such as a check box or push button, yields a caption;
    // any other widget leaves text empty and the comparison fails.
    if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) text = button->text();
    QCOMPARE(text, caption);
}

void MainWindowTest::windowHasItsFixedSize() {
    WindowHarness harness;
    MainWindow& window = harness.Window();
    window.show();
    QCOMPARE(window.windowTitle(), QString::fromUtf8("koraコンパイラ"));
    // The fixed size is proven by equal minimum and maximum sizes and the missing maximize and
    // minimize hints; the 330 by 497 is the central widget's area, not the frame's.
    QCOMPARE(window.centralWidget()->size(), QSize(330, 497));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
    // Builds the names Text1 to Text10 and requires each line edit to exist and to start empty.
    for (int i = 1; i <= 10; ++i) {
        auto* box = harness.Find<QLineEdit>(qPrintable(QString("Text%1").arg(i)));
        QVERIFY(box != nullptr);
        QVERIFY(box->text().isEmpty());
    }
    QVERIFY(window.Command1->isDefault());
}

void MainWindowTest::alwaysCheckedBoxesAreHiddenAndDisabled() {
    WindowHarness harness;
    harness.Window().show();
    // Check1 and Check2 are neither shown nor usable, yet they are checked, and Check() reports
    // kChecked for UseLargeIcon and UseTitlePicture.
    for (const char* name : {"Check1", "Check2"}) {
        auto* box = harness.Find<QCheckBox>(name);
        QVERIFY(box != nullptr);
        QVERIFY(!box->isVisible());
        QVERIFY(!box->isEnabled());
        QVERIFY(box->isChecked());
    }
    QCOMPARE(harness.Window().Check(CheckField::UseLargeIcon), kChecked);
    QCOMPARE(harness.Window().Check(CheckField::UseTitlePicture), kChecked);
}

void MainWindowTest::check5IsAToggleButtonAcrossTheWidth() {
    WindowHarness harness;
    harness.Window().show();
    auto* toggle = harness.Find<QPushButton>("Check5");
    QVERIFY(toggle != nullptr);
    QVERIFY(toggle->isCheckable());
    // More than nine tenths of the central widget: with the width of 330 that the fixed-size test
    // expects, 330 * 9 / 10 is 297 in integer arithmetic, so the button must be at least 298
    // pixels wide.
    QVERIFY(toggle->width() > harness.Window().centralWidget()->width() * 9 / 10);
    QCOMPARE(harness.Window().Check(CheckField::Color16), kUnchecked);
    // A click on the checkable button moves Color16 from kUnchecked to kChecked as Check() reports
    // it.
    QTest::mouseClick(toggle, Qt::LeftButton);
    QCOMPARE(harness.Window().Check(CheckField::Color16), kChecked);
}

// The name on the handheld holds 29 bytes of Shift-JIS: 29 single-byte
// characters, 14 double-byte ones.
void MainWindowTest::typingStopsAtMaximumLength_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QChar>("character");
    QTest::addColumn<int>("maximum");
    // Maxima are counted in characters: A takes one Shift-JIS byte and あ two, so 14 of them fill
    // 28 bytes and a 15th would need 30, over 29. The author row's 127 double-byte characters fill
    // 254 bytes.
    QTest::newRow("name on the handheld") << "Text7" << QChar(u'A') << 29;
    QTest::newRow("name on the handheld, double-byte") << "Text7" << QChar(u'あ') << 14;
    // Four あ are kept here, eight bytes, so this bound of four counts characters rather than
    // Shift-JIS bytes.
    QTest::newRow("creator ID") << "Text3" << QChar(u'あ') << 4;
    QTest::newRow("scenario name") << "Text4" << QChar(u'A') << 255;
    QTest::newRow("author, double-byte") << "Text5" << QChar(u'あ') << 127;
}

void MainWindowTest::typingStopsAtMaximumLength() {
    QFETCH(QString, name);
    QFETCH(QChar, character);
    QFETCH(int, maximum);
    WindowHarness harness;
    auto* box = harness.Window().findChild<QLineEdit*>(name);
    QVERIFY(box != nullptr);
    // Five characters past the bound are typed; the box must then hold exactly `maximum` of them,
    // so every key up to the bound goes in and each one past it is dropped.
    TypeText(*box, QString(maximum + 5, character));
    QCOMPARE(box->text(), QString(maximum, character));
}

// A pasted or typed control character, or a text beyond the field's bytes,
// is refused whole, with a line in the status bar naming the field.
void MainWindowTest::fieldsRefuseWhatTheCompileWouldRefuse_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("message");
    // A control character inside otherwise valid text rejects the whole insertion, not just the
    // line break.
    QTest::newRow("line break in the scenario name")
        << "Text4" << QString::fromUtf8("丘の\n上の家")
        << QString::fromUtf8("「シナリオ名」に改行や制御文字は使えません");
    QTest::newRow("tab in the author")
        << "Text5" << QString("Sora\tKobo")
        << QString::fromUtf8("「作者名」に改行や制御文字は使えません");
    QTest::newRow("line break in the output file")
        << "Text2" << QString("story\r\n.prc")
        << QString::fromUtf8("「出力ファイル」に改行や制御文字は使えません");
    // The byte counts in these messages include the "x" put in the box first: 128 日 make 256
    // Shift-JIS bytes, plus one is 257; 15 名 make 30, plus one is 31.
    QTest::newRow("date beyond its bytes")
        << "Text6" << QString(128, QChar(u'日'))
        << QString::fromUtf8(
               "「作成日時」が長すぎます (Shift-JISで255バイトまで、257バイトあります)");
    QTest::newRow("name on the handheld beyond its bytes")
        << "Text7" << QString(15, QChar(u'名'))
        << QString::fromUtf8(
               "「パーム上での名前」が長すぎます (Shift-JISで29バイトまで、31バイトあります)");
}

void MainWindowTest::fieldsRefuseWhatTheCompileWouldRefuse() {
    QFETCH(QString, name);
    QFETCH(QString, inserted);
    QFETCH(QString, message);
    WindowHarness harness;
    harness.Window().show();
    auto* box = harness.Window().findChild<QLineEdit*>(name);
    QVERIFY(box != nullptr);
    // The box starts with "x" and end(false) moves the cursor past it without selecting, so
    // insert() appends rather than replaces; a refused insertion then leaves "x" as it was.
    box->setText("x");
    box->end(false);
    box->insert(inserted);
    QCOMPARE(box->text(), QString("x"));
    // The field names in the messages, such as 作者名 and 作成日時, are not the label captions 作者 and
    // 製作日時.
    QCOMPARE(harness.Window().statusBar()->currentMessage(), message);
    // A text within the bound goes in.
    box->insert("y");
    // Only the offending insertion is refused; the box stays editable, and "xy" is two bytes,
    // inside every bound.
    QCOMPARE(box->text(), QString("xy"));
}

void MainWindowTest::longerTextFromAProjectIsKeptWhole() {
    WindowHarness harness;
    const std::string long_name(35, 'N');
    // SetText is not held to the typing bound: all 35 single-byte characters stay, although Text7
    // takes only 29 when typed.
    harness.Window().SetText(TextField::PalmName, long_name);
    QCOMPARE(harness.Window().Text(TextField::PalmName), long_name);
    // Typing may shorten it, never lengthen it.
    QTest::keyClick(harness.Window().Text7, Qt::Key_Backspace);
    // After Backspace the text is 34 bytes, still over 29, so the A is refused and 34 N remain.
    QTest::keyClick(harness.Window().Text7, Qt::Key_A);
    QCOMPARE(harness.Window().Text(TextField::PalmName), std::string(34, 'N'));
}

void MainWindowTest::checkStatesMapToProjectValues_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("state");
    // Columns are the field as an int of CheckField, the state set and the state expected back;
    // only Check3 has an indeterminate row, and Check5, a push button, has only checked and
    // unchecked rows.
    QTest::addColumn<int>("readBack");
    QTest::newRow("Check3 checked") << int(CheckField::Vertical) << kChecked << kChecked;
    QTest::newRow("Check3 indeterminate")
        << int(CheckField::Vertical) << kIndeterminate << kIndeterminate;
    QTest::newRow("Check3 unchecked") << int(CheckField::Vertical) << kUnchecked << kUnchecked;
    QTest::newRow("Check4 checked") << int(CheckField::Standalone) << kChecked << kChecked;
    QTest::newRow("Check5 checked") << int(CheckField::Color16) << kChecked << kChecked;
    QTest::newRow("Check5 unchecked") << int(CheckField::Color16) << kUnchecked << kUnchecked;
}

void MainWindowTest::checkStatesMapToProjectValues() {
    QFETCH(int, field);
    QFETCH(int, state);
    QFETCH(int, readBack);
    WindowHarness harness;
    // Vertical and Color16 are set checked first, so the unchecked rows prove that SetCheck clears
    // a box rather than leaving a fresh one untouched.
    harness.Window().SetCheck(CheckField::Vertical, kChecked);
    harness.Window().SetCheck(CheckField::Color16, kChecked);
    harness.Window().SetCheck(CheckField(field), state);
    QCOMPARE(harness.Window().Check(CheckField(field)), readBack);
}

void MainWindowTest::menusHaveTheirEntries_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // An empty menu title means the action sits directly on the menu bar, as Compile and Check do.
    QTest::addColumn<QString>("menu");
    QTest::newRow("new") << "MENU_NEWPRJ"
                         << "&New Project"
                         << "&File";
    QTest::newRow("save") << "MENU_Savesettings"
                          << "&Save Project"
                          << "&File";
    QTest::newRow("font") << "MENU_FONT"
                          << "Change &font"
                          << "&File";
    QTest::newRow("exit") << "MENU_EXIT"
                          << "E&xit"
                          << "&File";
    QTest::newRow("compile") << "MENU_COMPILE"
                             << "&Compile"
                             << "";
    QTest::newRow("check") << "MENU_CHECK"
                           << "Chec&k"
                           << "";
    QTest::newRow("version") << "MENU_VERSION"
                             << "&Version"
                             << "&Help";
    QTest::newRow("reference") << "MENU_REFERENCE"
                               << "Scenario language &reference"
                               << "&Help";
    QTest::newRow("story map") << "MENU_STORYMAP"
                               << "&Story Map"
                               << "&View";
}

void MainWindowTest::menusHaveTheirEntries() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, menu);
    WindowHarness harness;
    auto* action = harness.Window().findChild<QAction*>(name);
    QVERIFY(action != nullptr);
    QCOMPARE(action->text(), caption);
    // The first associated object is taken as the action's holder: a QMenuBar for a top-level
    // action, otherwise a QMenu whose title must match.
    QList<QObject*> holders = action->associatedObjects();
    QVERIFY(!holders.isEmpty());
    if (menu.isEmpty()) {
        QVERIFY(qobject_cast<QMenuBar*>(holders.front()) != nullptr);
    } else {
        auto* holder = qobject_cast<QMenu*>(holders.front());
        QVERIFY(holder != nullptr);
        QCOMPARE(holder->title(), menu);
    }
    // The File menu: New, Open, Recent Projects, Save, a separator, Change
    // font, a separator, Exit.
    QList<QAction*> file = harness.Window().FileMenu->actions();
    // Eight actions in fixed places: Open at 1, the action of the Recent Projects submenu at 2,
    // and the named separators at 4 and 6.
    QCOMPARE(file.size(), 8);
    QCOMPARE(file[1], harness.Window().MENU_OPENPRJ);
    QCOMPARE(file[2], harness.Window().MENU_RECENT->menuAction());
    QVERIFY(file[4]->isSeparator() && file[4]->objectName() == "MENU_DELIM1");
    QVERIFY(file[6]->isSeparator() && file[6]->objectName() == "MENU_DELIM2");
    QCOMPARE(harness.Window().MENU_Savesettings->shortcut(), QKeySequence("Ctrl+S"));
}

void MainWindowTest::firstStartWritesDefaultsAndTheLayoutFont() {
    WindowHarness harness;
    // Nothing is written to the store before Start here, so Start itself stores the layout face as
    // the font and an empty current project, and it shows no message.
    harness.session.Start("");
    QCOMPARE(harness.Stored(kCurrentFontKey), std::string(kDefaultFont));
    QCOMPARE(harness.Stored(kCurrentProjectKey), std::string());
    QVERIFY(harness.ui.messages.empty());
    const QString layout_face = QString::fromUtf8(kDefaultFont);
    // Labels, a line edit, check boxes, the toggle button and the command button all take
    // kDefaultFont.
    for (const char* name : {"Label1", "Text1", "Text7", "Check3", "Check5", "Command1"}) {
        auto* control = harness.Find<QWidget>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->font().family(), layout_face);
    }
    // The window size survives the name change.
    QCOMPARE(harness.Window().Label1->font().pointSize(), 9);
}

void MainWindowTest::startUpArgumentLoadsQuotedProject() {
    QTemporaryDir folder;
    const QString source = folder.filePath("my story.txt");
    WriteFile(source, "x\r\n");
    // One line each for the source, the output file, the creator ID and the further text fields,
    // then two check values written with spaces around them, which the test expects to read back
    // as Color16 checked and Vertical indeterminate.
    WriteFile(source + ".krv",
              (source.toUtf8() + "\r\nout.prc\r\nABCD\r\nname\r\nme\r\ntoday\r\nPalm\r\n"
                                 "l.bmp\r\nt.bmp\r\ns.bmp\r\n 1 \r\n 2 \r\n"));
    WindowHarness harness;
    // The path holds a space and is passed wrapped in double quotes; the empty message list and
    // the loaded fields show that Start still finds the file.
    harness.session.Start(("\"" + source + ".krv\"").toStdString());
    QCOMPARE(harness.ui.messages, std::vector<std::string>{});
    QCOMPARE(harness.Window().Text1->text(), source);
    QCOMPARE(harness.Window().Text3->text(), QString("ABCD"));
    QCOMPARE(harness.Window().Check(CheckField::Color16), kChecked);
    QCOMPARE(harness.Window().Check(CheckField::Vertical), kIndeterminate);
}

// A copied story folder: its project still names the original's source, and
// the window builds the copy beside it and says so.
void MainWindowTest::copiedProjectSaysWhichSourceItBuilds() {
    QTemporaryDir folder;
    QDir(folder.path()).mkpath("novel");
    QDir(folder.path()).mkpath("novel-2");
    // Two folders hold the same story; only the copy has a project, and its first line names the
    // original's source.
    const QString original = folder.filePath("novel/story.txt");
    const QString copy = folder.filePath("novel-2/story.txt");
    WriteFile(original, "x\r\n");
    WriteFile(copy, "x\r\n");
    WriteFile(copy + ".krv",
              (original.toUtf8() + "\r\nout.prc\r\nABCD\r\nname\r\nme\r\ntoday\r\nPalm\r\n"
                                   "l.bmp\r\nt.bmp\r\ns.bmp\r\n 1 \r\n 2 \r\n"));
    WindowHarness harness;
    harness.session.Start("");
    // Dropping the project on the window loads it, yet Text1 takes the copy's path rather than the
    // one written in the file, and the status bar shows the note SourceChoiceNote builds from both
    // paths.
    harness.Window().FilesDroppedOnWindow({(copy + ".krv").toStdString()});
    QCOMPARE(harness.Window().Text1->text(), copy);
    QCOMPARE(harness.Window().statusBar()->currentMessage().toStdString(),
             SourceChoiceNote(original.toStdString(), copy.toStdString()));
}

void MainWindowTest::ctrlSSavesProjectWithoutMenu() {
    QTemporaryDir folder;
    const QString source = folder.filePath("story.txt");
    WriteFile(source, "x\r\n");
    WindowHarness harness;
    harness.session.Start("");
    MainWindow& window = harness.Window();
    // The key click is sent to the window, so the window must be active for the Ctrl+S shortcut to
    // fire.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.Text1->setText(source);
    window.Text4->setText(QString::fromUtf8("物語"));
    // Saving writes the project beside the source as source + ".krv", and no message is shown.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(source + ".krv"));
    QVERIFY(harness.ui.messages.empty());
}

void MainWindowTest::newProjectClearsFields() {
    WindowHarness harness;
    harness.session.Start("");
    harness.Window().Text2->setText("out.prc");
    harness.Window().Check3->setChecked(true);
    harness.Window().Check4->setChecked(true);
    // New Project empties Text2 and unchecks Check3 but leaves Check4 checked, though both boxes
    // were set checked beforehand.
    harness.Window().MENU_NEWPRJ->trigger();
    QVERIFY(harness.Window().Text2->text().isEmpty());
    QVERIFY(!harness.Window().Check3->isChecked());
    QVERIFY(harness.Window().Check4->isChecked());
}

void MainWindowTest::versionMessage() {
    WindowHarness harness;
    // No Start is needed: afterwards the recorded messages hold exactly VersionMessage().
    harness.Window().MENU_VERSION->trigger();
    QCOMPARE(harness.ui.messages, std::vector<std::string>{kora::VersionMessage()});
}

void MainWindowTest::referenceShowsTheInstalledReference() {
    WindowHarness harness;
    // The harness's default program folder is expected to hold the reference, so no message
    // appears and the reference window opens.
    harness.Window().MENU_REFERENCE->trigger();
    QVERIFY(harness.ui.messages.empty());
    ReferenceWindow* reference = harness.Window().Reference();
    QVERIFY(reference != nullptr);
    QVERIFY(reference->isVisible());
    // Rendered, not shown as Markdown source: the title is a heading
    // without its "#", and a command of the table is there.
    const QString shown = reference->ReferenceText->toPlainText();
    QVERIFY(shown.startsWith(QString::fromUtf8("シナリオ言語リファレンス")));
    QVERIFY(shown.contains("#CHOICE2"));
}

void MainWindowTest::missingReferenceIsNamed() {
    QTemporaryDir empty_program;
    // An empty program folder has no scenario-language.md, so the entry shows one message that
    // begins with the not-found text and names that file.
    WindowHarness harness(empty_program.path().toStdString());
    harness.Window().MENU_REFERENCE->trigger();
    QCOMPARE(harness.ui.messages.size(), size_t{1});
    QVERIFY(QString::fromStdString(harness.ui.messages[0])
                .startsWith(QString::fromUtf8("シナリオ言語リファレンスが見つかりません: ")));
    QVERIFY(QString::fromStdString(harness.ui.messages[0]).contains("scenario-language.md"));
}

void MainWindowTest::messageBoxButtonsFollowTheDesktopLanguage() {
    // The test needs Qt's Japanese catalogue on disk and is skipped without it.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ja.qm"))
        QSKIP("Qt's Japanese translations (qt6-translations-l10n) are not installed");
    QTranslator* japanese =
        InstallSystemTranslations(*QCoreApplication::instance(), QLocale(QLocale::Japanese));
    QVERIFY(japanese != nullptr);
    QMessageBox box;
    ConfigureMessageBox(box, "?", MessageButtons::kYesNo);
    const QString yes = box.button(QMessageBox::Yes)->text();
    const QString no = box.button(QMessageBox::No)->text();
    // The translator is removed before the checks, because a failing QVERIFY2 returns from the
    // test at once and would leave Japanese installed for the later tests.
    QCoreApplication::removeTranslator(japanese);  // the other tests see Qt's English
    QVERIFY2(yes.contains(QString::fromUtf8("はい")), qPrintable(yes));
    QVERIFY2(no.contains(QString::fromUtf8("いいえ")), qPrintable(no));
}

void MainWindowTest::imageBoxesShowThumbnails() {
    QTemporaryDir novel;
    for (const char* picture : {"icon.bmp", "title.bmp", "icon_small.bmp"})
        QVERIFY(QFile::copy(QString(KORA_EXAMPLE_DIR) + "/" + picture, novel.filePath(picture)));
    WindowHarness harness;
    MainWindow& window = harness.Window();
    window.Text1->setText(novel.filePath("story.txt"));
    window.Text8->setText("icon.bmp");
    window.Text9->setText("title.bmp");
    window.Text10->setText("missing.bmp");

    // Picture names resolve against the folder of Text1, and the tooltip gives the picture's own
    // pixel size.
    QVERIFY(window.Thumbnail8->HasPicture());
    QCOMPARE(window.Thumbnail8->toolTip(), QString::fromUtf8("32×32"));
    // The title picture is scaled down into the box, keeping its size in the tip.
    QVERIFY(window.Thumbnail9->HasPicture());
    QVERIFY(window.Thumbnail9->pixmap().width() < 160);
    QCOMPARE(window.Thumbnail9->toolTip(), QString::fromUtf8("160×160"));
    QVERIFY(!window.Thumbnail10->HasPicture());

    // A name typed afterwards, and a source in another folder, are followed.
    window.Text10->setText("icon_small.bmp");
    // Setting Text10 afterwards updates its thumbnail, and the tip 15×9 is the small icon's own
    // size.
    QCOMPARE(window.Thumbnail10->toolTip(), QString::fromUtf8("15×9"));
    window.Text1->setText(novel.filePath("elsewhere/story.txt"));
    // With the source in another folder, icon.bmp is looked up there, where it does not exist, so
    // Thumbnail8 loses its picture.
    QVERIFY(!window.Thumbnail8->HasPicture());
}

void MainWindowTest::compileRequestReachesChecks_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("button") << false;
    QTest::newRow("menu") << true;
}

// With every field empty after Start, the button and the menu entry reach the same first check and
// ask for a source file.
void MainWindowTest::compileRequestReachesChecks() {
    QFETCH(bool, byMenu);
    WindowHarness harness;
    harness.session.Start("");
    if (byMenu) {
        harness.Window().MENU_COMPILE->trigger();
    } else {
        QTest::mouseClick(harness.Window().Command1, Qt::LeftButton);
    }
    QCOMPARE(harness.ui.messages, std::vector<std::string>{"ソースファイルを指定してください"});
}

void MainWindowTest::drops_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("dropped");  // in the source folder unless absolute
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");  // the field's text afterwards
    QTest::addColumn<QString>("message");
    // "Form2" as target means the main window itself, and "<path>" stands for the absolute path
    // that was dropped; refused drops leave the field at "old.bmp", the text drops() puts there
    // beforehand.
    QTest::newRow("source path on Text1") << "Text1"
                                          << "new.txt"
                                          << "Text1"
                                          << "<path>"
                                          << "";
    QTest::newRow("icon beside the source") << "Text8"
                                            << "icon.bmp"
                                            << "Text8"
                                            << "icon.bmp"
                                            << "";
    QTest::newRow("title picture beside the source") << "Text9"
                                                     << "title.bmp"
                                                     << "Text9"
                                                     << "title.bmp"
                                                     << "";
    QTest::newRow("small icon beside the source") << "Text10"
                                                  << "small.bmp"
                                                  << "Text10"
                                                  << "small.bmp"
                                                  << "";
    // A picture outside the source's folder is refused with a message, and the field keeps its
    // text.
    QTest::newRow("icon from another folder") << "Text8"
                                              << "/elsewhere/icon.bmp"
                                              << "Text8"
                                              << "old.bmp"
                                              << "ソースファイルと同じフォルダにある必要があります";
    QTest::newRow("project file on the window") << "Form2"
                                                << "story.txt.krv"
                                                << "Text2"
                                                << "loaded.prc"
                                                << "";
    // A name ending in upper-case .KRV, which the test never writes, is refused as not a project
    // file, and Text2 keeps "old.bmp".
    QTest::newRow("not a project file on the window") << "Form2"
                                                      << "story.txt.KRV"
                                                      << "Text2"
                                                      << "old.bmp"
                                                      << "プロジェクトファイルではありません。";
}

void MainWindowTest::drops() {
    QFETCH(QString, target);
    QFETCH(QString, dropped);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString source = folder.filePath("story.txt");
    WriteFile(source, "x\r\n");
    // The project's second line is loaded.prc, so a drop that loads it shows in Text2; its other
    // text lines are empty and both check values are 0.
    WriteFile(source + ".krv",
              source.toUtf8() + "\r\nloaded.prc\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n 0 \r\n 0 \r\n");
    WindowHarness harness;
    harness.session.Start("");
    harness.Window().Text1->setText(source);
    // The checked field is preset so that an unchanged "old.bmp" afterwards shows the drop was
    // refused.
    harness.Window().findChild<QLineEdit*>(field)->setText("old.bmp");
    // Relative names are placed in the scratch folder; the absolute /elsewhere path is used as
    // given.
    const QString path = dropped.startsWith('/') ? dropped : folder.filePath(dropped);
    QWidget* widget =
        target == "Form2" ? &harness.Window() : harness.Find<QWidget>(qPrintable(target));
    DropFiles(*widget, {path});
    if (expected == "<path>") expected = path;
    QCOMPARE(harness.Window().findChild<QLineEdit*>(field)->text(), expected);
    std::vector<std::string> expected_messages;
    // A row with an empty message expects no message at all.
    if (!message.isEmpty()) expected_messages.push_back(message.toStdString());
    QCOMPARE(harness.ui.messages, expected_messages);
}

void MainWindowTest::closeDuringCompileBeepsAndStays_data() {
    QTest::addColumn<bool>("byExit");
    QTest::newRow("window closed") << false;
    QTest::newRow("Exit chosen") << true;
}

void MainWindowTest::closeDuringCompileBeepsAndStays() {
    QFETCH(bool, byExit);
    WindowHarness harness;
    harness.session.Start("");
    // IsBusy is set directly with no compile started, so only the close path is exercised.
    harness.state.IsBusy = true;
    if (byExit) {
        harness.Window().MENU_EXIT->trigger();
    } else {
        QVERIFY(!harness.Window().close());
    }
    QVERIFY(harness.Window().isVisible());
    // Either way of closing beeps once, leaves the window visible and does not end the program.
    QCOMPARE(harness.ui.beeps, 1);
    QVERIFY(!harness.program_ended);
}

void MainWindowTest::closeWhenIdleSavesAndEndsProgram() {
    QTemporaryDir folder;
    const QString source = folder.filePath("story.txt");
    WriteFile(source, "x\r\n");
    WindowHarness harness;
    harness.session.Start("");
    harness.Window().Text1->setText(source);
    // An idle close is accepted: it ends the program, saves the project as source + ".krv" and
    // stores the source path as the current project.
    QVERIFY(harness.Window().close());
    QVERIFY(harness.program_ended);
    QVERIFY(QFile::exists(source + ".krv"));
    QCOMPARE(harness.Stored(kCurrentProjectKey), source.toStdString());
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
