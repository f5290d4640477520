// The settings store on disk, and the message boxes' caption and buttons.
#include <QDialogButtonBox>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "ui/qt_settings_store.h"
#include "ui/window_user_interface.h"

using namespace kora;

class SettingsStoreTest : public QObject {
    Q_OBJECT

  private slots:
    void missingKeyGivesFallback();
    void writtenTextReadsBackExactly_data();
    void writtenTextReadsBackExactly();
    void keepsOneIniFilePerApplication();
    void userStoreIsAnIniFileInTheConfigurationFolder();
    void messageBoxCarriesProgramTitle_data();
    void messageBoxCarriesProgramTitle();
};

// Reading a key that was never written returns the fallback and does not create the store's file.
void SettingsStoreTest::missingKeyGivesFallback() {
    QTemporaryDir folder;
    QtSettingsStore store(folder.path());
    QCOMPARE(store.Read(kSettingsApplication, kSettingsSection, kCurrentFontKey, kDefaultFont),
             std::string(kDefaultFont));
    QVERIFY(!QFile::exists(store.StorePath(kSettingsApplication)));
}

// Each row is a value that an INI writer has to encode: text outside ASCII, blanks and a comma,
// nothing at all, and backslashes with quotes.
void SettingsStoreTest::writtenTextReadsBackExactly_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("Japanese font name") << QString::fromUtf8("ＭＳ ゴシック");
    QTest::newRow("path with blanks and comma") << "/home/a b/story, part 1.txt";
    QTest::newRow("empty") << "";
    QTest::newRow("backslashes and quotes") << "C:\\novel\\\"x\".txt";
}

void SettingsStoreTest::writtenTextReadsBackExactly() {
    QFETCH(QString, value);
    QTemporaryDir folder;
    {
        // The writing store lives only inside this block, so it is gone before a new store reads
        // the same folder and the value must come from disk.
        QtSettingsStore store(folder.path());
        store.Write(kSettingsApplication, kSettingsSection, kCurrentProjectKey,
                    value.toStdString());
    }
    QtSettingsStore reopened(folder.path());
    // The fallback differs from every row, so a lost write fails the test even in the empty row.
    QCOMPARE(reopened.Read(kSettingsApplication, kSettingsSection, kCurrentProjectKey, "<none>"),
             value.toStdString());
}

void SettingsStoreTest::keepsOneIniFilePerApplication() {
    QTemporaryDir folder;
    QtSettingsStore store(folder.path());
    store.Write(kSettingsApplication, kSettingsSection, kCurrentFontKey, "Face");
    // The file is named after the application, and sits directly in the folder given to the store.
    const QString file = folder.filePath("KORA SCENARIO COMPILER.ini");
    QCOMPARE(store.StorePath(kSettingsApplication), file);
    QSettings ini(file, QSettings::IniFormat);
    // A plain QSettings reads the value as SETTINGS/CurrentFont, so the store's section and key
    // become an INI group and key.
    QCOMPARE(ini.value("SETTINGS/CurrentFont").toString(), QString("Face"));
}

void SettingsStoreTest::userStoreIsAnIniFileInTheConfigurationFolder() {
#ifdef Q_OS_WIN
    QSKIP("Windows keeps the settings in the registry");
#endif
    QTemporaryDir config;
    // The previous value is saved so it can be put back; a store built with no folder picks up
    // XDG_CONFIG_HOME.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QtSettingsStore store;
    store.Write(kSettingsApplication, kSettingsSection, kCurrentFontKey, "Face");
    const QString file = config.filePath("KORA SCENARIO COMPILER.ini");
    const bool kept_there = QFile::exists(file);
    QtSettingsStore reopened;
    const std::string read_back =
        reopened.Read(kSettingsApplication, kSettingsSection, kCurrentFontKey, "<none>");
    // The environment is restored before any check, because a failing QCOMPARE returns at once and
    // would leave it changed for the tests that follow.
    if (previous.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);

    QCOMPARE(store.StorePath(kSettingsApplication), file);
    QCOMPARE(store.Format(), QSettings::IniFormat);
    QVERIFY(kept_there);
    QCOMPARE(read_back, std::string("Face"));
}

void SettingsStoreTest::messageBoxCarriesProgramTitle_data() {
    // Buttons are carried as int so the data columns need no extra type registration.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("expected");
    QTest::newRow("message") << int(MessageButtons::kOk) << int(QMessageBox::Ok);
    QTest::newRow("question") << int(MessageButtons::kYesNo)
                              << int(QMessageBox::Yes | QMessageBox::No);
}

void SettingsStoreTest::messageBoxCarriesProgramTitle() {
    QFETCH(int, buttons);
    QFETCH(int, expected);
    // The box's caption is taken from the application name set here.
    QCoreApplication::setApplicationName("kora");
    QMessageBox box;
    ConfigureMessageBox(box, "コンパイルが完了いたしました。", MessageButtons(buttons));
    QCOMPARE(box.windowTitle(), QString("kora"));
    QCOMPARE(box.text(), QString::fromUtf8("コンパイルが完了いたしました。"));
    QCOMPARE(int(box.standardButtons()), expected);
}

QTEST_MAIN(SettingsStoreTest)
#include "settings_store_test.moc"
