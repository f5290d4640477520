// The translation window: its controls, drops on its source box, the log, and
// closing it while a compile runs.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "tests/ui/window_harness.h"
#include "ui/translation_window.h"

using namespace kora;
using kora::test::DropFiles;
using kora::test::WindowHarness;

// Each private slot is one Qt Test case, run by QTEST_MAIN. Every case builds its own
// WindowHarness, so no window or state carries over between them.
class TranslationWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void windowHasItsControls();
    void dropOnSourceBox_data();
    void dropOnSourceBox();
    void showCarriesSourcePathAndLogCollectsLines();
    void closingWhileIdleHides();
    void closingDuringCompileIsRefused();
};

// The window is shown first because isVisible() is false for every widget of a hidden window. Only
// then does it tell whether the Go! button itself is hidden.
void TranslationWindowTest::windowHasItsControls() {
    WindowHarness harness;
    TranslationWindow& form = harness.translation.Form();
    form.show();
    QCOMPARE(form.objectName(), QString("Form1"));
    QCOMPARE(form.windowTitle(), QString("Scenario Transrator"));
    QCOMPARE(form.size(), QSize(529, 313));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.Text1->text(), QString("Text1"));
    QVERIFY(form.Text2->isReadOnly());
    QCOMPARE(form.Text2->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(form.Text2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(form.Text2->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(form.Command1->text(), QString("Go!"));
    QVERIFY(!form.Command1->isVisible());
    // The log box must reach into the bottom quarter: 313 * 3 / 4 is 234 in integer arithmetic, so
    // its bottom edge must be below y = 234.
    QVERIFY(form.Text2->geometry().bottom() > form.height() * 3 / 4);
    form.hide();
}

// With two files only the first path is taken. With an empty list the box keeps its initial text,
// "Text1".
void TranslationWindowTest::dropOnSourceBox_data() {
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first of two files")
        << QStringList{"/data/a.txt", "/data/b.txt"} << "/data/a.txt";
    QTest::newRow("no file") << QStringList{} << "Text1";
}

void TranslationWindowTest::dropOnSourceBox() {
    QFETCH(QStringList, dropped);
    QFETCH(QString, expected);
    WindowHarness harness;
    TranslationWindow& form = harness.translation.Form();
    // DropFiles sends a drag-enter and then a drop carrying the paths as local-file URLs.
    DropFiles(*form.Text1, dropped);
    QCOMPARE(form.Text1->text(), expected);
}

void TranslationWindowTest::showCarriesSourcePathAndLogCollectsLines() {
    WindowHarness harness;
    // This goes through the scripted person, which records the request and then shows the real
    // window through TranslationWindowHost.
    harness.ui.ShowTranslationWindow("/novel/story.txt");
    TranslationWindow& form = harness.translation.Form();
    QVERIFY(form.isVisible());
    QCOMPARE(form.Text1->text(), QString("/novel/story.txt"));
    TranslatorHost& log = harness.ui.TranslationLog();
    log.AppendLogLine("stale");
    // Clearing drops "stale", so afterwards the box holds only the later lines, joined by a
    // newline with none at the end.
    log.ClearLog();
    log.AppendLogLine("Line 3: 定義できません");
    log.AppendLogLine("second");
    QCOMPARE(form.Text2->toPlainText(), QString::fromUtf8("Line 3: 定義できません\nsecond"));
    log.HideWindow();
    QVERIFY(!form.isVisible());
}

void TranslationWindowTest::closingWhileIdleHides() {
    WindowHarness harness;
    harness.ui.ShowTranslationWindow("/novel/story.txt");
    // close() returns true when the window accepted the close. An empty question list shows that
    // no question was put to the person.
    QVERIFY(harness.translation.Form().close());
    QVERIFY(!harness.translation.Form().isVisible());
    QVERIFY(harness.ui.questions.empty());
}

void TranslationWindowTest::closingDuringCompileIsRefused() {
    WindowHarness harness;
    harness.ui.ShowTranslationWindow("/novel/story.txt");
    // Setting IsBusy directly makes the window see a running compile without starting one.
    harness.state.IsBusy = true;
    QVERIFY(!harness.translation.Form().close());
    QVERIFY(harness.translation.Form().isVisible());
    // hide() does not go through the close check, so the window is hidden whatever IsBusy holds.
    harness.state.IsBusy = false;
    harness.translation.Form().hide();
}

// The moc include is needed because this .cpp defines a Q_OBJECT class.
QTEST_MAIN(TranslationWindowTest)
#include "translation_window_test.moc"
