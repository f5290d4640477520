// A compile started from the main window, with fake tools in a scratch
// program folder: what the person sees, and what the window lets them do
// while the compile runs.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

#include "compile/compile_messages.h"
#include "platform/shift_jis.h"
#include "tests/ui/window_harness.h"
#include "ui/translation_window.h"

using namespace kora;
using kora::test::FillProject;
using kora::test::WindowHarness;
using kora::test::WriteFile;
using kora::test::WriteStory;

namespace {

// A program folder with the fake tools and a source folder with a scenario
// and its images; the current folder, which a compile changes, is restored.
class CompileScene {
  public:
    explicit CompileScene(const QByteArray& scenario_utf8) : previous_(QDir::currentPath()) {
        QDir(root_.path()).mkpath("program/yokogaki");
        QDir(root_.path()).mkpath("program/tategaki");
        WriteFile(Program() + "/yokogaki/y1.grc", "the player's resources");
        QDir(root_.path()).mkpath("novel");
        for (const char* tool : {"pilrc", "build-prc"}) {
            QFile::copy(KORA_FAKE_TOOL, Program() + "/" + tool);
        }
        WriteStory(Novel("story.txt"), scenario_utf8);
        qputenv("KORA_FAKE_TOOL_LOG", ToolLog().toLocal8Bit());
        qunsetenv("KORA_FAKE_TOOL_MODE");
    }
    ~CompileScene() {
        QDir::setCurrent(previous_);
        qunsetenv("KORA_FAKE_TOOL_LOG");
        qunsetenv("KORA_FAKE_TOOL_MODE");
    }

    QString Program() const { return root_.filePath("program"); }
    QString Novel(const char* name) const { return root_.filePath(QString("novel/") + name); }
    QString ToolLog() const { return root_.filePath("tools.log"); }

    void Fill(MainWindow& window) const { FillProject(window, Novel("story.txt")); }

  private:
    QTemporaryDir root_;
    QString previous_;
};

}  // namespace

class CompileWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void compileShowsOutcome_data();
    void compileShowsOutcome();
    void hangingToolCanBeStoppedFromTranslationWindow();
    void translationErrorIsPlacedInTheLog();
    void aBuildShowsTheCheckWarningsInTheLog();
    void progressShowsTheStageAndCancelStopsTheCompile();
};

void CompileWindowTest::compileShowsOutcome_data() {
    QTest::addColumn<QByteArray>("scenario");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("logShown");
    QTest::newRow("built") << QByteArray(":始まり\r\nこんにちは。\r\n")
                           << QString::fromUtf8("コンパイルが完了いたしました。") << false;
    QTest::newRow("translation fails") << QByteArray(":始まり\r\n#存在しない命令\r\n")
                                       << QString::fromUtf8("コンパイルに失敗しました") << true;
}

void CompileWindowTest::compileShowsOutcome() {
    QFETCH(QByteArray, scenario);
    QFETCH(QString, message);
    QFETCH(bool, logShown);
    CompileScene scene(scenario);
    WindowHarness harness(scene.Program().toStdString());
    harness.session.Start("");
    scene.Fill(harness.Window());
    harness.ui.answers = {false};  // no installation

    QTest::mouseClick(harness.Window().Command1, Qt::LeftButton);
    harness.WaitForWork();

    QCOMPARE(harness.ui.messages, std::vector<std::string>{message.toStdString()});
    TranslationWindow& log = harness.translation.Form();
    QCOMPARE(log.Text1->text(), scene.Novel("story.txt"));
    QCOMPARE(log.isVisible(), logShown);
    QCOMPARE(!log.Text2->toPlainText().isEmpty(), logShown);
    QVERIFY(!harness.state.IsBusy);
    QCOMPARE(QFile::exists(scene.Novel("story.prc")), !logShown);
}

void CompileWindowTest::hangingToolCanBeStoppedFromTranslationWindow() {
    CompileScene scene(":始まり\r\nこんにちは。\r\n");
    qputenv("KORA_FAKE_TOOL_MODE", "pilrc-hangs");
    WindowHarness harness(scene.Program().toStdString());
    harness.session.Start("");
    scene.Fill(harness.Window());
    harness.ui.answers = {true};  // stop the tool

    QTest::mouseClick(harness.Window().Command1, Qt::LeftButton);
    // pilrc has started and will not end by itself.
    const bool acted = QTest::qWaitFor([&] { return QFile::exists(scene.ToolLog()); }, 60000);
    QTest::mouseClick(harness.Window().Command1, Qt::LeftButton);
    QVERIFY(!harness.Window().close());
    QVERIFY(harness.translation.Form().close());
    harness.WaitForWork();

    QVERIFY(acted);
    QCOMPARE(harness.ui.beeps, 2);  // the second compile and the close
    QCOMPARE(harness.ui.questions, std::vector<std::string>{kStopToolQuestion});
    QVERIFY(!harness.state.IsBusy);
    QVERIFY(!harness.program_ended);
    QVERIFY(harness.Window().isVisible());
    QVERIFY(!QFile::exists(scene.Novel("pilrc")));  // cleaned up
    QVERIFY(!QFile::exists(scene.Novel("story.prc")));
}

void CompileWindowTest::translationErrorIsPlacedInTheLog() {
    CompileScene scene(":始まり\r\nこんにちは。\r\n#JUMP どこにもない\r\n");
    WindowHarness harness(scene.Program().toStdString());
    harness.session.Start("");
    scene.Fill(harness.Window());

    QTest::mouseClick(harness.Window().Command1, Qt::LeftButton);
    harness.WaitForWork();

    // The same line korac build gives: the source, the line and the column
    // of the label, and what is wrong with it.
    const QStringList log =
        harness.translation.Form().Text2->toPlainText().split('\n', Qt::SkipEmptyParts);
    QVERIFY(!log.isEmpty());
    QCOMPARE(log.back(),
             scene.Novel("story.txt") +
                 QString::fromUtf8(":3:7: error: ラベル「どこにもない」が見つかりません (#JUMP)"));
}

// A mistake that translates without an error builds, and the log stays in
// sight with the warning korac check gives for it.
void CompileWindowTest::aBuildShowsTheCheckWarningsInTheLog() {
    CompileScene scene(":始まり\r\nこんにちは。\r\n\t#WAITFORTAP\r\n");
    WindowHarness harness(scene.Program().toStdString());
    harness.session.Start("");
    scene.Fill(harness.Window());
    harness.ui.answers = {false};  // no installation

    QTest::mouseClick(harness.Window().Command1, Qt::LeftButton);
    harness.WaitForWork();

    QCOMPARE(harness.ui.messages, std::vector<std::string>{kCompletedMessage});
    QVERIFY(QFile::exists(scene.Novel("story.prc")));
    TranslationWindow& log = harness.translation.Form();
    QVERIFY(log.isVisible());
    QVERIFY2(log.Text2->toPlainText().contains(
                 scene.Novel("story.txt") +
                 QString::fromUtf8(":3:2: warning: 行頭に空白があるため、コマンド「#WAITFORTAP」は"
                                   "本文として表示されます [W-indented-command]")),
             qPrintable(log.Text2->toPlainText()));
}

// The compile runs on its worker thread: the window shows the stage, keeps
// the fields read-only, and Cancel ends the hanging tool.
void CompileWindowTest::progressShowsTheStageAndCancelStopsTheCompile() {
    CompileScene scene(":始まり\r\nこんにちは。\r\n");
    qputenv("KORA_FAKE_TOOL_MODE", "pilrc-hangs");
    WindowHarness harness(scene.Program().toStdString());
    harness.session.Start("");
    scene.Fill(harness.Window());
    MainWindow& window = harness.Window();

    QTest::mouseClick(window.Command1, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor(
        [&] { return window.WorkStage->text() == QString::fromUtf8("リソースコンパイラ (3/4)"); },
        60000));
    QVERIFY(window.WorkProgress->isVisible());
    QCOMPARE(window.WorkProgress->value(), 2);
    QCOMPARE(window.WorkProgress->maximum(), 4);
    QVERIFY(window.CancelButton->isVisible());
    QVERIFY(window.Text4->isReadOnly());
    QVERIFY(!window.Check4->isEnabled());
    QVERIFY(!window.MENU_OPENPRJ->isEnabled());
    QTest::keyClicks(window.Text4, "more");
    QCOMPARE(window.Text4->text(), QString::fromUtf8("丘の上の家"));

    QTest::mouseClick(window.CancelButton, Qt::LeftButton);
    harness.WaitForWork();

    QVERIFY(!harness.state.IsBusy);
    QVERIFY(!window.WorkProgress->isVisible());
    QVERIFY(!window.CancelButton->isVisible());
    QVERIFY(!window.Text4->isReadOnly());
    QVERIFY(window.Check4->isEnabled());
    QVERIFY(harness.ui.messages.empty());  // a stopped tool shows no message
    QVERIFY(!QFile::exists(scene.Novel("pilrc")));
    QVERIFY(!QFile::exists(scene.Novel("story.prc")));
}

QTEST_MAIN(CompileWindowTest)
#include "compile_window_test.moc"
