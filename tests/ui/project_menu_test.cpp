// The File menu's ways to open a project: Open Project… (Ctrl+O), the recent
// projects, the question before unsaved edits are replaced, and the image
// chooser a double-click on an image box opens in the source folder.
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "project/project_file.h"
#include "project/project_messages.h"
#include "project/recent_projects.h"
#include "tests/ui/window_harness.h"

using namespace kora;
using kora::test::DropFiles;
using kora::test::WhenShown;
using kora::test::WindowHarness;
using kora::test::WriteFile;

namespace {

// A source and its project file in the folder; the project's scenario name
// tells the projects apart.
QString WriteProject(const QTemporaryDir& folder, const QString& name) {
    // The source holds a single CRLF line, which is enough for a file that exists in the folder;
    // callers work with this .txt path and append ".krv" when they open or drop the project.
    const QString source = folder.filePath(name + ".txt");
    WriteFile(source, ":a\r\n");
    // The project file sits beside its source under the same name plus ".krv", as CRLF lines; the
    // bare name is the line the tests later read back as the scenario name in Text4.
    WriteFile(source + ".krv",
              (source + "\r\n" + name + ".prc\r\nkrTm\r\n" + name +
               "\r\nme\r\ntoday\r\nPalm\r\nl.bmp\r\nt.bmp\r\ns.bmp\r\n 0 \r\n 0 \r\n")
                  .toUtf8());
    return source;
}

// Answers the next file chooser of that name with the file, or cancels it.
WhenShown* ChooseInDialog(const char* dialog_name, const QString& file, QString* folder_shown,
                          QStringList* filters_shown) {
    // The callback runs when a widget with this object name is shown and treats it as a
    // QFileDialog; the folder and filters are read before the dialog is answered. The caller owns
    // the returned object, so the tests keep it in a unique_ptr.
    return new WhenShown(dialog_name, [=](QWidget& widget) {
        auto& chooser = static_cast<QFileDialog&>(widget);
        if (folder_shown) *folder_shown = chooser.directory().absolutePath();
        if (filters_shown) *filters_shown = chooser.nameFilters();
        if (file.isEmpty()) {
            chooser.reject();
            return;
        }
        chooser.selectFile(file);
        static_cast<QDialog&>(chooser).accept();
    });
}

// Gives the recent-projects entries in menu order, accelerator prefix included, e.g. "&1
// /tmp/x/p3.txt.krv".
QStringList RecentEntries(MainWindow& window) {
    QStringList entries;
    for (QAction* action : window.MENU_RECENT->actions()) entries << action->text();
    return entries;
}

}  // namespace

class ProjectMenuTest : public QObject {
    Q_OBJECT

  private slots:
    void openProjectChoosesAProjectFileAndLoadsIt();
    void unsavedEditsAreAskedAbout_data();
    void unsavedEditsAreAskedAbout();
    void recentProjectsKeepTheLastFiveAndOpenThem();
    void doubleClickOnAnImageBoxChoosesInTheSourceFolder_data();
    void doubleClickOnAnImageBoxChoosesInTheSourceFolder();
};

void ProjectMenuTest::openProjectChoosesAProjectFileAndLoadsIt() {
    QTemporaryDir folder;
    const QString source = WriteProject(folder, "first");
    WindowHarness harness;
    harness.session.Start("");
    MainWindow& window = harness.Window();
    QCOMPARE(window.MENU_OPENPRJ->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    QVERIFY(window.FileMenu->actions().contains(window.MENU_OPENPRJ));

    QStringList filters;
    std::unique_ptr<WhenShown> answer(
        ChooseInDialog("OpenProjectDialog", source + ".krv", nullptr, &filters));
    // Ctrl+O reaches the action only through an active window, so the key press waits for
    // activation, which also tests the shortcut rather than only the action.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(answer->Ran());
    // The project chooser offers only the project-file filter.
    QCOMPARE(filters, QStringList{"KORA project (*.krv)"});
    QCOMPARE(window.Text1->text(), source);
    QCOMPARE(window.Text4->text(), QString("first"));
    // The state remembers the source path, not the chosen ".krv" path.
    QCOMPARE(harness.state.CurrentProject, source.toStdString());
    // No message or question was recorded on a plain open.
    QVERIFY(harness.ui.events.empty());

    // A cancelled chooser changes nothing.
    window.Text4->setText("edited");
    // Resetting destroys the first watcher before the next one is armed; the empty file name makes
    // the chooser cancel.
    answer.reset(ChooseInDialog("OpenProjectDialog", "", nullptr, nullptr));
    window.MENU_OPENPRJ->trigger();
    QVERIFY(answer->Ran());
    // Even with an edit pending, a cancelled chooser records no question, so the unsaved-edits
    // question is asked only once a file has been chosen.
    QCOMPARE(window.Text4->text(), QString("edited"));
    QVERIFY(harness.ui.events.empty());
}

// With no edits nothing is asked and the queued answer goes unused; with edits, No keeps "edited"
// in Text4 and Yes replaces it with the second project's name.
void ProjectMenuTest::unsavedEditsAreAskedAbout_data() {
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("scenario_after");
    QTest::newRow("no edits, no question") << false << false << "second";
    QTest::newRow("edits kept on No") << true << false << "edited";
    QTest::newRow("edits given up on Yes") << true << true << "second";
}

void ProjectMenuTest::unsavedEditsAreAskedAbout() {
    QFETCH(bool, edited);
    QFETCH(bool, answer);
    QFETCH(QString, scenario_after);
    QTemporaryDir folder;
    const QString first = WriteProject(folder, "first");
    const QString second = WriteProject(folder, "second");
    WindowHarness harness;
    // The command line carries the first project's path in quotes, as a shell passes a path that
    // may hold blanks.
    harness.session.Start(("\"" + first + ".krv\"").toStdString());
    MainWindow& window = harness.Window();
    if (edited) window.Text4->setText("edited");
    // The harness answers the next question with this value in place of a person.
    harness.ui.answers = {answer};

    std::unique_ptr<WhenShown> chooser(
        ChooseInDialog("OpenProjectDialog", second + ".krv", nullptr, nullptr));
    window.MENU_OPENPRJ->trigger();
    QVERIFY(chooser->Ran());
    QCOMPARE(window.Text4->text(), scenario_after);
    // Exactly one unsaved-edits question is recorded when there were edits, and none otherwise.
    QCOMPARE(harness.ui.questions,
             edited ? std::vector<std::string>{kUnsavedEditsQuestion} : std::vector<std::string>{});
    // The first project file is never written behind the person's back.
    InMemoryProjectFields saved;
    // Whatever the answer, the first project's file on disk still decodes with the name "first",
    // so neither keeping nor giving up the edits saves them.
    QFile file(first + ".krv");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(DecodeProjectFile(file.readAll().toStdString(), saved));
    QCOMPARE(saved.Text(TextField::ScenarioName), std::string("first"));
}

void ProjectMenuTest::recentProjectsKeepTheLastFiveAndOpenThem() {
    QTemporaryDir folder;
    QStringList sources;
    for (const char* name : {"p1", "p2", "p3", "p4", "p5", "p6"})
        sources << WriteProject(folder, name);
    WindowHarness harness;
    harness.session.Start("");
    MainWindow& window = harness.Window();
    // With a fresh store the recent list is empty and its menu is disabled.
    QVERIFY(!window.MENU_RECENT->isEnabled());
    // Dropping a project file opens it just as the menu would, and so records it as recent.
    for (const QString& source : sources) DropFiles(window, {source + ".krv"});
    DropFiles(window, {sources[2] + ".krv"});  // opened again: moves to the front

    // Worked order: after dropping p1 to p6 the list is p6, p5, p4, p3, p2, with p1 pushed out by
    // the limit of five; dropping p3 again moves it to the front, giving p3, p6, p5, p4, p2.
    const QStringList expected = {"&1 " + sources[2] + ".krv", "&2 " + sources[5] + ".krv",
                                  "&3 " + sources[4] + ".krv", "&4 " + sources[3] + ".krv",
                                  "&5 " + sources[1] + ".krv"};
    QCOMPARE(RecentEntries(window), expected);
    QVERIFY(window.MENU_RECENT->isEnabled());
    // The store keeps the source path, while the menu shows the ".krv" path.
    QCOMPARE(RecentProjects(harness.store).List().front(), sources[2].toStdString());

    // A later start shows the same list from the settings store.
    WindowHarness later;
    // The later harness reads the first one's settings store, as a second start of the program
    // would.
    later.store = harness.store;
    later.session.Start("");
    QCOMPARE(RecentEntries(later.Window()), expected);
    // The fourth entry is p4; opening it moves p4 to the front, so the list becomes p4, p3, p6,
    // p5, p2.
    later.Window().findChild<QAction*>("MENU_RECENT4")->trigger();
    QCOMPARE(later.Window().Text4->text(), QString("p4"));
    QCOMPARE(RecentEntries(later.Window()).front(), "&1 " + sources[3] + ".krv");

    // A project whose source is gone stays listed but cannot be chosen.
    QFile::remove(sources[5]);
    later.Window().RememberCurrentProject();
    QVERIFY(!later.Window().findChild<QAction*>("MENU_RECENT3")->isEnabled());
}

// The three image boxes are each tried once with a file from the source folder, and one box with a
// file of the same name from another folder.
void ProjectMenuTest::doubleClickOnAnImageBoxChoosesInTheSourceFolder_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("from_elsewhere");
    QTest::newRow("large icon") << "Text8" << false;
    QTest::newRow("title picture") << "Text9" << false;
    QTest::newRow("small icon") << "Text10" << false;
    QTest::newRow("a file from another folder") << "Text8" << true;
}

void ProjectMenuTest::doubleClickOnAnImageBoxChoosesInTheSourceFolder() {
    QFETCH(QString, box);
    QFETCH(bool, from_elsewhere);
    QTemporaryDir folder, elsewhere;
    const QString source = WriteProject(folder, "story");
    // The same file name exists in both folders, so only the folder decides which row is accepted.
    WriteFile(folder.filePath("picture.bmp"), "BM");
    WriteFile(elsewhere.filePath("picture.bmp"), "BM");
    WindowHarness harness;
    harness.session.Start(("\"" + source + ".krv\"").toStdString());
    // The box is found by its object name, as given in the data row.
    auto* field = harness.Find<QLineEdit>(box.toLatin1().constData());
    const QString before = field->text();

    QString folder_shown;
    QStringList filters;
    const QString chosen = (from_elsewhere ? elsewhere : folder).filePath("picture.bmp");
    std::unique_ptr<WhenShown> chooser(
        ChooseInDialog("ImageFileDialog", chosen, &folder_shown, &filters));
    QTest::mouseDClick(field, Qt::LeftButton);
    QVERIFY(chooser->Ran());
    // The chooser always opens in the source folder, whichever file is chosen afterwards.
    QCOMPARE(folder_shown, QDir(folder.path()).absolutePath());
    QVERIFY(filters.front().contains("*.bmp"));
    // A file from another folder is refused with a message and leaves the box as it was; one from
    // the source folder is stored as a bare file name, not a full path.
    if (from_elsewhere) {
        QCOMPARE(field->text(), before);
        QCOMPARE(harness.ui.messages, std::vector<std::string>{kNotInSourceFolderMessage});
    } else {
        QCOMPARE(field->text(), QString("picture.bmp"));
        QVERIFY(harness.ui.messages.empty());
    }
}

QTEST_MAIN(ProjectMenuTest)
#include "project_menu_test.moc"
