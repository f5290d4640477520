// Compile > Check in the main window: every finding of the project as its
// fields stand, listed in the translation window's log in korac check's
// form, nothing built.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "platform/shift_jis.h"
#include "tests/ui/window_harness.h"
#include "ui/translation_window.h"

using namespace kora;
using kora::test::FillProject;
using kora::test::WindowHarness;
using kora::test::WriteStory;

namespace {

// A source folder with a scenario and the example's icons and title picture.
class CheckScene {
  public:
    // Writes the scenario bytes as story.txt in a temporary folder, which is removed when the
    // object is destroyed.
    explicit CheckScene(const QByteArray& scenario_utf8) {
        WriteStory(Novel("story.txt"), scenario_utf8);
    }

    // Novel("") gives the folder itself, which the file count relies on.
    QString Novel(const char* name) const { return root_.filePath(name); }

    void Fill(MainWindow& window) const { FillProject(window, Novel("story.txt")); }

  private:
    QTemporaryDir root_;
};

// One list entry per line of the translation window's log.
QStringList LogLines(WindowHarness& harness) {
    return harness.translation.Form().Text2->toPlainText().split('\n');
}

}  // namespace

class CheckCommandTest : public QObject {
    Q_OBJECT

  private slots:
    void checkListsEveryFindingAndTheSummary_data();
    void checkListsEveryFindingAndTheSummary();
    void checkReadsTheFieldsAsTheyStandNow();
    void checkIsRefusedWhileACompileRuns();
    void checkSitsBesideCompileWithItsOwnAccessKey();
};

// Each finding is listed as file:line, with a column when one is given, then its severity, message
// and code. A hint comes after the dash, and the summary line is last. A scenario without findings
// gives only the summary.
void CheckCommandTest::checkListsEveryFindingAndTheSummary_data() {
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("two mistakes")
        << QByteArray(":始まり\r\n#JUMP おわり\r\n#PICTURE ない.bmp\r\nこんにちは。\r\n")
        << QStringList{
               QString::fromUtf8("story.txt:2:7: error: ラベル「おわり」が見つかりません (#JUMP) "
                                 "[E-label-missing]"),
               QString::fromUtf8("story.txt:3:10: error: 画像「ない.bmp」が見つかりません "
                                 "(#PICTURE) [E-picture-missing]"),
               QString::fromUtf8("story.txt:4: warning: #JUMP の後にあるこの行は表示されません "
                                 "[W-unreachable-text] — #JUMP より前に移すか、ラベルの行を置いて"
                                 "新しいシーンにしてください"),
               "2 errors, 1 warning"};
    QTest::newRow("clean") << QByteArray(":始まり\r\nこんにちは。\r\n")
                           << QStringList{"0 errors, 0 warnings"};
}

// The log line added beforehand must be gone afterwards. The log window must show the story path
// in Text1, open no message boxes, and leave the folder's file count unchanged.
void CheckCommandTest::checkListsEveryFindingAndTheSummary() {
    QFETCH(QByteArray, scenario);
    QFETCH(QStringList, lines);
    CheckScene scene(scenario);
    WindowHarness harness;
    harness.session.Start("");
    scene.Fill(harness.Window());
    // A log left by an earlier run is replaced.
    harness.translation.AppendLogLine("an earlier run");

    harness.Window().MENU_CHECK->trigger();
    harness.WaitForWork();

    TranslationWindow& log = harness.translation.Form();
    QVERIFY(log.isVisible());
    QCOMPARE(log.Text1->text(), scene.Novel("story.txt"));
    QCOMPARE(LogLines(harness), lines);
    QVERIFY(harness.ui.messages.empty());
    // Nothing is written: no project file, no script, no PRC.
    QCOMPARE(QDir(scene.Novel("")).entryList(QDir::Files).size(), 4);
}

// The fields are checked as typed, before any save: a cleared author field
// is the compile's own message, shown against the project file.
void CheckCommandTest::checkReadsTheFieldsAsTheyStandNow() {
    CheckScene scene(":始まり\r\nこんにちは。\r\n");
    WindowHarness harness;
    harness.session.Start("");
    scene.Fill(harness.Window());
    // These two edits are not saved. The check still reports them as the two project-field errors
    // below, against the project file.
    harness.Window().Text5->clear();
    harness.Window().Text10->setText("gone.bmp");

    harness.Window().MENU_CHECK->trigger();
    harness.WaitForWork();

    QCOMPARE(LogLines(harness),
             (QStringList{QString::fromUtf8("story.txt.krv: error: 作者名を入力してください "
                                            "[E-project-field]"),
                          QString::fromUtf8("story.txt.krv: error: アイコン(小)がみつかりません "
                                            "[E-project-field]"),
                          "2 errors, 0 warnings"}));
}

// While IsBusy is set, Check beeps once, leaves the running log as it is and does not show the
// window. The flag is cleared again at the end.
void CheckCommandTest::checkIsRefusedWhileACompileRuns() {
    CheckScene scene(":始まり\r\n#JUMP おわり\r\n");
    WindowHarness harness;
    harness.session.Start("");
    scene.Fill(harness.Window());
    harness.translation.AppendLogLine("the running compile's log");
    harness.state.IsBusy = true;

    harness.Window().MENU_CHECK->trigger();

    QCOMPARE(harness.ui.beeps, 1);
    QCOMPARE(LogLines(harness), QStringList{"the running compile's log"});
    QVERIFY(!harness.translation.Form().isVisible());
    harness.state.IsBusy = false;
}

// Check must sit right after Compile in the menu bar. Every top-level entry must have an '&'
// followed by a character, and no two entries may share that key once lowercased.
void CheckCommandTest::checkSitsBesideCompileWithItsOwnAccessKey() {
    WindowHarness harness;
    MainWindow& window = harness.Window();
    QCOMPARE(window.MENU_CHECK->objectName(), QString("MENU_CHECK"));
    const QList<QAction*> bar = window.menuBar()->actions();
    const qsizetype compile = bar.indexOf(window.MENU_COMPILE);
    QVERIFY(compile >= 0 && compile + 1 < bar.size());
    QCOMPARE(bar[compile + 1], window.MENU_CHECK);
    QSet<QChar> keys;
    for (const QAction* entry : bar) {
        const QString text = entry->text();
        const qsizetype amp = text.indexOf('&');
        QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(text));
        const QChar key = text[amp + 1].toLower();
        QVERIFY2(!keys.contains(key), qPrintable(text));
        keys.insert(key);
    }
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(CheckCommandTest)
#include "check_command_test.moc"
