#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/file_helpers.h"
#include "platform/shift_jis.h"
#include "platform/tool_files.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_platform.h"

namespace kora::testing {
namespace {

namespace fs = std::filesystem;

// The answer korac gives without --install says what it means for the PRC.
const std::string kNotInstalled =
    "korac: answered no (--install): the PRC was not handed over for installation; build with "
    "--install to hand it over\n";

// The header of a Palm database as a build of the test project writes it:
// its name 丘の上の家, the type of a data database and the creator given.
std::string EarlierBuild(const std::string& creator) {
    std::string header(78, '\0');
    const std::string name = *Utf8ToShiftJis("丘の上の家");
    header.replace(0, name.size(), name);
    header.replace(60, 4, "krLt");
    header.replace(64, 4, creator);
    return header + "resources";
}

// korac installed in a temporary program folder beside the fake tools, and
// a project whose recorded source lies on another machine.
class BuildCommandTest : public ::testing::Test {
  public:
    void SetUp() override {
        fs::create_directories(program_ + "yokogaki");
        fs::create_directories(novel_);
        fs::copy_file(KORA_KORAC, korac_);
        for (const char* tool : {kPilrcFileName, kBuildPrcFileName})
            fs::copy_file(KORA_FAKE_TOOL, program_ + tool);
        fs::create_directories(root_.Path("path"));
        fs::copy_file(KORA_FAKE_TOOL, root_.Path("path/xdg-open"));
        WriteFile(program_ + "yokogaki/y1.grc", "horizontal set");
        WriteFile(novel_ + "story.txt", *Utf8ToShiftJis(":始まり\r\nこんにちは。\r\n"));
        for (const char* image : {"icon.bmp", "title.bmp", "icon_small.bmp"}) {
            fs::copy_file(std::string(KORA_EXAMPLE_DIR) + "/" + image, novel_ + image);
        }
        WriteProject("story.prc");
        SetEnvironment("KORA_FAKE_TOOL_LOG", log_);
        UnsetEnvironment("KORA_FAKE_TOOL_MODE");
    }
    void TearDown() override {
        UnsetEnvironment("KORA_FAKE_TOOL_LOG");
        UnsetEnvironment("KORA_FAKE_TOOL_MODE");
    }

    void WriteProject(const std::string& output) {
        output_ = output;
        WriteFile(
            novel_ + "story.txt.krv",
            *Utf8ToShiftJis("/home/author/novel/story.txt\r\n" + output +
                            "\r\nABCD\r\n丘の上の家\r\nソラ工房\r\n2026/12/12\r\n丘の上の家\r\n"
                            "icon.bmp\r\ntitle.bmp\r\nicon_small.bmp\r\n 0 \r\n 0 \r\n"));
    }

    // Runs korac build with the arguments and keeps what it wrote to
    // standard error.
    int Run(const std::vector<std::string>& arguments) {
        std::vector<std::string> all = {"build"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        const ProgramRun run = RunProgram(korac_, all);
        stderr_ = run.errors;
        return run.exit_status;
    }
    std::string Stderr() const { return stderr_; }
    // Waits, bounded so that a broken build cannot hang the test, until a
    // tool has been started.
    bool ToolStarted() const {
        for (int i = 0; i < 2000 && !fs::exists(PathFromUtf8(log_)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return fs::exists(PathFromUtf8(log_));
    }
    // The last line of a finished build: where the PRC is and its size.
    std::string Built(const std::string& output = "story.prc") const {
        const std::string prc = novel_ + output;
        return "korac: built " + prc + " (" + std::to_string(fs::file_size(PathFromUtf8(prc))) +
               " bytes)\n";
    }
    // The first lines: what is built into which PRC, and why the source
    // beside the project replaced the recorded one.
    std::string Note() const {
        return "korac: building " + novel_ + "story.txt" +
               (output_.empty() ? std::string() : " into " + novel_ + output_) +
               "\nkorac: note: the project names /home/author/novel/story.txt, which does not "
               "exist; using " +
               novel_ + "story.txt beside the project file\n";
    }

    TempFolder root_;
    const std::string program_ = root_.Path("program") + kPathSeparator;
    const std::string novel_ = root_.Path("novel") + kPathSeparator;
    const std::string korac_ = program_ + "korac" + kProgramSuffix;
    const std::string log_ = root_.Path("tools.log");
    std::string stderr_;
    std::string output_;  // the output field of the project last written
};

TEST_F(BuildCommandTest, BuildsTheProjectBesideItsSource) {
    EXPECT_EQ(Run({novel_ + "story.txt.krv"}), 0);
    EXPECT_EQ(Stderr(), Note() +
                            "コンパイルが完了いたしました。\n"
                            "作成されたPRCファイルをインストール予約しますか？\n" +
                            kNotInstalled + Built());
    EXPECT_EQ(ReadFile(novel_ + "story.prc"), "PRC y1.grc Tbmp0001.bin tSTR03e8.bin");
}

TEST_F(BuildCommandTest, AJapaneseOutputNameIsBuiltAndReportedWithItsSize) {
    WriteProject("夜の話.prc");
    EXPECT_EQ(Run({novel_ + "story.txt.krv"}), 0);
    const std::string errors = Stderr();
    EXPECT_EQ(errors.substr(errors.rfind("korac: built")), Built("夜の話.prc"));
}

TEST_F(BuildCommandTest, OutcomesAndTheirExitStatuses) {
    struct Case {
        const char* name;
        std::function<void(BuildCommandTest&)> arrange;
        std::vector<std::string> options;
        int status;
        std::string stderr_after_note;
    };
    const Case cases[] = {
        {"failed check",
         [](BuildCommandTest& t) { t.WriteProject(""); },
         {},
         3,
         "出力ファイルを指定してください\n"},
        {"standalone checks the creator",
         [](BuildCommandTest& t) {
             std::string project = ReadFile(t.novel_ + "story.txt.krv");
             WriteFile(t.novel_ + "story.txt.krv", project.replace(project.find("ABCD"), 4, "ABC"));
         },
         {"--standalone"},
         3,
         "クリエイターIDは半角４桁です\n"},
        {"declined overwrite",
         [](BuildCommandTest& t) { WriteFile(t.novel_ + "story.prc", "old"); },
         {},
         6,
         "出力ファイルと同名のファイルが存在します。\n削除して構いませんか？\n"
         "korac: answered no (--overwrite)\nコンパイルはキャンセルされました。\n"},
        {"earlier build of the project replaced without --overwrite",
         [](BuildCommandTest& t) { WriteFile(t.novel_ + "story.prc", EarlierBuild("krTm")); },
         {},
         0,
         "コンパイルが完了いたしました。\n"
         "作成されたPRCファイルをインストール予約しますか？\n" +
             kNotInstalled},
        {"another project's PRC of the same name is asked about",
         [](BuildCommandTest& t) { WriteFile(t.novel_ + "story.prc", EarlierBuild("WXYZ")); },
         {},
         6,
         "出力ファイルと同名のファイルが存在します。\n削除して構いませんか？\n"
         "korac: answered no (--overwrite)\nコンパイルはキャンセルされました。\n"},
        {"build-prc makes nothing",
         [](BuildCommandTest&) {
             SetEnvironment("KORA_FAKE_TOOL_MODE", "build-prc-writes-nothing");
         },
         {},
         5,
         "prcファイルへのビルドに失敗しました\n"
         "画像ファイルが存在し正常か確認し、それでも解決しない場合は作者までお知らせください\n"},
        {"pilrc reports an error",
         [](BuildCommandTest&) { SetEnvironment("KORA_FAKE_TOOL_MODE", "pilrc-reports-an-error"); },
         {},
         5,
         novel_ + "story.txt: シナリオのリソース: error: hill.bmp: the pixel data is truncated\n" +
             "prcファイルへのビルドに失敗しました\n"
             "画像ファイルが存在し正常か確認し、それでも解決しない場合は作者までお知らせください"
             "\n"},
        {"pilrc warns",
         [](BuildCommandTest&) { SetEnvironment("KORA_FAKE_TOOL_MODE", "pilrc-warns"); },
         {},
         0,
         novel_ +
             "story.txt.krv:8: warning: アイコン(大)「icon.bmp」は 24x24 です。アイコン(大)は "
             "32x32 です [W-icon-size] — ランチャーはアイコン(大)を 32x32 "
             "で表示します。画像をこの大きさにしてください\n"
             "コンパイルが完了いたしました。\n"
             "作成されたPRCファイルをインストール予約しますか？\n" +
             kNotInstalled},
    };
    for (const Case& c : cases) {
        for (const std::string& made : {program_, novel_, root_.Path("path"), log_}) {
            fs::remove_all(made);
        }
        SetUp();
        c.arrange(*this);
        std::vector<std::string> arguments = {novel_ + "story.txt"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        EXPECT_EQ(Run(arguments), c.status) << c.name;
        EXPECT_EQ(Stderr(), Note() + c.stderr_after_note + (c.status == 0 ? Built() : ""))
            << c.name;
        UnsetEnvironment("KORA_FAKE_TOOL_MODE");
    }
}

TEST_F(BuildCommandTest, ProjectThatDoesNotLoadIsNamedWithItsLineAndReason) {
    std::string project = ReadFile(novel_ + "story.txt.krv");
    WriteFile(novel_ + "story.txt.krv", project.substr(0, project.size() - 5) + " 3 \r\n");
    EXPECT_EQ(Run({novel_ + "story.txt.krv"}), 3);
    EXPECT_EQ(Stderr(), "プロジェクト読み込み中にエラーが発生しました\nkorac: " + novel_ +
                            "story.txt.krv:12: the vertical writing state is not 0, 1 or 2\n");
}

TEST_F(BuildCommandTest, TranslationErrorAlsoInCompilerForm) {
    WriteFile(novel_ + "story.txt", *Utf8ToShiftJis(":始まり\r\n#JUMP どこにもない\r\n"));
    EXPECT_EQ(Run({novel_ + "story.txt.krv"}), 4);
    const std::string missing = "Scene(始まり)中に呼び出されたラベルが見つかりませんでした";
    EXPECT_EQ(Stderr(),
              Note() + "コンパイルに失敗しました\n" + novel_ +
                  "story.txt:2:7: error: ラベル「どこにもない」が見つかりません (#JUMP)\n" +
                  missing + "\nトランスレーションを中断します\n");
}

// A scenario without a label writes nothing: the build fails and says why,
// rather than handing over a PRC without a story.
TEST_F(BuildCommandTest, ScenarioWithoutAnySceneFailsTheBuild) {
    WriteFile(novel_ + "story.txt", *Utf8ToShiftJis("// まだ何もない\r\nこんにちは\r\n"));
    EXPECT_EQ(Run({novel_ + "story.txt.krv"}), 4);
    EXPECT_EQ(Stderr(), Note() + novel_ +
                            "story.txt: error: シナリオにシーンがありません。何も書き出されません "
                            "[E-no-scene] — 最初に「:ラベル」の行を書いてシーンを始めてください\n"
                            "コンパイルに失敗しました\n");
    EXPECT_FALSE(fs::exists(PathFromUtf8(novel_ + "story.prc")));
}

// Mistakes that translate without an error still build, and the build's log
// tells each as korac check does: the same line, word for word.
TEST_F(BuildCommandTest, SilentTrapsAreWarnedInTheBuildAsInTheCheck) {
    WriteFile(novel_ + "story.txt",
              *Utf8ToShiftJis(":始まり\r\nこんにちは。\r\n\t#WAITFORTAP\r\n#JUMP 次\r\n"
                              "ここは見えない。\r\n:次\r\n#JUMP 回る\r\n:回る\r\n#JUMP 回る\r\n"));
    const ProgramRun check = RunProgram(korac_, {"check", novel_ + "story.txt"});
    std::vector<std::string> warnings;
    for (size_t at = 0, end; (end = check.output.find('\n', at)) != std::string::npos;
         at = end + 1) {
        const std::string line = check.output.substr(at, end - at);
        if (line.find(": warning: ") != std::string::npos) warnings.push_back(line);
    }
    ASSERT_EQ(warnings.size(), 3u) << check.output;
    EXPECT_EQ(warnings[0].rfind(novel_ + "story.txt:3:2: warning: ", 0), 0u) << warnings[0];
    EXPECT_NE(warnings[1].find("[W-unreachable-text]"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("[W-endless-loop]"), std::string::npos) << warnings[2];

    EXPECT_EQ(Run({novel_ + "story.txt.krv"}), 0);
    for (const std::string& warning : warnings)
        EXPECT_NE(Stderr().find(warning + "\n"), std::string::npos) << Stderr();
    EXPECT_TRUE(fs::exists(PathFromUtf8(novel_ + "story.prc")));
}

#ifndef _WIN32
// On Windows the shell's Open verb takes the PRC; the platform tests cover it.
TEST_F(BuildCommandTest, InstallHandsThePrcToXdgOpen) {
    int status = 0;
    {
        const EnvironmentGuard path("PATH", root_.Path("path") + ":" + std::getenv("PATH"));
        status = Run({novel_ + "story.txt.krv", "--install"});
    }
    EXPECT_EQ(status, 0);
    EXPECT_NE(ReadFile(log_).find(std::string("xdg-open") + '\0' + novel_ + "story.prc" + '\0'),
              std::string::npos);
}
#endif

TEST_F(BuildCommandTest, CtrlCDuringAToolStopsItAndCleansUp) {
    SetEnvironment("KORA_FAKE_TOOL_MODE", "pilrc-hangs");
    StartedProgram korac(korac_, {"build", novel_ + "story.txt.krv"}, "", Console::kOwn);
    ASSERT_TRUE(korac.Started());
    ASSERT_TRUE(ToolStarted());
    ASSERT_TRUE(korac.Interrupt());
    const ProgramRun run = korac.Wait();
    EXPECT_EQ(run.exit_status, 130);
    EXPECT_EQ(run.errors, Note() + "korac: interrupted\n");
    for (const char* gone :
         {kPilrcFileName, kBuildPrcFileName, "y1.grc", "story.txt.RCP", "story.prc"}) {
        EXPECT_FALSE(fs::exists(PathFromUtf8(novel_ + gone))) << gone;
    }
}

// A file dropped onto korac in the file manager is its only argument. On
// Windows the console window opened for korac says in Japanese that it waits
// for a key, and does, before it closes; a console shared with a command
// prompt does not.
#ifdef _WIN32
const std::string kPause = "korac: 何かキーを押すと、このウィンドウを閉じます。\n";
#else
const std::string kPause;
#endif

TEST_F(BuildCommandTest, ProjectDroppedOntoKoracIsBuiltAndItsMessagesStayToBeRead) {
    StartedProgram korac(korac_, {novel_ + "story.txt.krv"}, "", Console::kOwn);
    ASSERT_TRUE(korac.Started());
#ifdef _WIN32
    for (int i = 0; i < 2000 && korac.ErrorsSoFar().find(kPause) == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(korac.EndsWithin(300)) << "closed without waiting for a key";
    korac.Write("\n");
#endif
    const ProgramRun run = korac.Wait();
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.errors, Note() +
                              "コンパイルが完了いたしました。\n"
                              "作成されたPRCファイルをインストール予約しますか？\n" +
                              kNotInstalled + Built() + kPause);
}

// Drops the path onto korac in a console of its own and lets it close.
ProgramRun Drop(const std::string& korac_path, const std::string& dropped) {
    StartedProgram korac(korac_path, {dropped}, "", Console::kOwn);
#ifdef _WIN32
    korac.Write("\n");
#endif
    return korac.Wait();
}

// Dropping the project again rebuilds it over the PRC it built before,
// without asking. (The fake build-prc writes no database; the earlier build
// is put in place as the real one writes it. The installer's test drops the
// example twice with the real tools.)
TEST_F(BuildCommandTest, ADroppedProjectReplacesItsOwnEarlierBuildWithoutAsking) {
    WriteFile(novel_ + "story.prc", EarlierBuild("krTm"));
    const ProgramRun run = Drop(korac_, novel_ + "story.txt.krv");
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_TRUE(run.errors.ends_with(Built() + kPause)) << run.errors;
    EXPECT_EQ(run.errors.find("削除して構いませんか"), std::string::npos) << run.errors;
    EXPECT_NE(ReadFile(novel_ + "story.prc"), EarlierBuild("krTm"));
}

TEST_F(BuildCommandTest, ADroppedSourceBuildsItsProjectAndWrongDropsAreExplained) {
    fs::create_directories(PathFromUtf8(novel_ + "pictures"));
    WriteFile(novel_ + "other.txt", "no project");
    const std::string drop_a_project =
        "プロジェクトファイル (*.krv) を korac.exe にドロップしてください。\n";
    struct Case {
        const char* dropped;
        int status;
        std::string errors_start;  // then drop_a_project and the pause
    } const cases[] = {
        {"pictures", 2, "korac: " + novel_ + "pictures はフォルダーです。"},
        {"icon.bmp", 2, "korac: " + novel_ + "icon.bmp はプロジェクトファイルでもシナリオでも"},
        {"other.txt", 2,
         "korac: " + novel_ +
             "other.txt のプロジェクトファイル other.txt.krv がありません。\n"
             "コマンドプロンプトで次のように実行してプロジェクトを作るか、\n"
             "  korac new " +
             novel_ + "other.txt\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = Drop(korac_, novel_ + c.dropped);
        EXPECT_EQ(run.exit_status, c.status) << c.dropped;
        EXPECT_EQ(run.errors.rfind(c.errors_start, 0), 0u) << run.errors;
        EXPECT_TRUE(run.errors.ends_with(drop_a_project + kPause)) << run.errors;
    }
    EXPECT_FALSE(fs::exists(PathFromUtf8(novel_ + "story.prc")));

#ifdef _WIN32
    // The program double-clicked.
    StartedProgram alone(korac_, {}, "", Console::kOwn);
    alone.Write("\n");
    const ProgramRun run = alone.Wait();
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.errors.find(drop_a_project + "コマンドプロンプトからの使い方は korac --help"),
              std::string::npos)
        << run.errors;
    EXPECT_TRUE(run.errors.ends_with(kPause)) << run.errors;
#endif

    const ProgramRun source = Drop(korac_, novel_ + "story.txt");
    EXPECT_EQ(source.exit_status, 0) << source.errors;
    EXPECT_TRUE(source.errors.ends_with(Built() + kPause)) << source.errors;
}

// A copied story folder whose project still names the original's source
// builds the copy's own source into the copy's PRC; the original's folder
// stays byte for byte as it was, its project and PRC included. A full output
// path recorded in the original's folder follows the copy too.
TEST_F(BuildCommandTest, ACopiedProjectBuildsItsOwnSourceAndLeavesTheOriginal) {
    for (const std::string& output : {std::string("story.prc"), novel_ + "story.prc"}) {
        const std::string copy = root_.Path("novel-2") + kPathSeparator;
        fs::remove_all(PathFromUtf8(copy));
        std::string project = ReadFile(novel_ + "story.txt.krv");
        project.replace(0, project.find("\r\n"), novel_ + "story.txt");
        project.replace(project.find("story.prc"), 9, output);
        WriteFile(novel_ + "story.txt.krv", project);
        WriteFile(novel_ + "story.prc", "original PRC");
        // Folders named without their last separator: Windows refuses to copy
        // to a name that ends in one.
        fs::copy(PathFromUtf8(novel_.substr(0, novel_.size() - 1)),
                 PathFromUtf8(copy.substr(0, copy.size() - 1)));
        WriteFile(copy + "story.prc", "copy's old PRC");
        const auto original = FolderContents(novel_);

        EXPECT_EQ(Run({copy + "story.txt.krv", "--overwrite"}), 0) << output;
        EXPECT_EQ(FolderContents(novel_), original) << output;
        EXPECT_EQ(ReadFile(copy + "story.prc"), "PRC y1.grc Tbmp0001.bin tSTR03e8.bin") << output;
        const std::string errors = Stderr();
        EXPECT_EQ(errors.substr(0, errors.find('\n') + 1),
                  "korac: building " + copy + "story.txt into " + copy + "story.prc\n")
            << output;
        EXPECT_NE(errors.find("korac: note: the project names " + novel_ +
                              "story.txt in another folder; using " + copy +
                              "story.txt beside the project file\n"),
                  std::string::npos)
            << errors;
        EXPECT_EQ(errors.substr(errors.rfind("korac: built")),
                  "korac: built " + copy + "story.prc (" +
                      std::to_string(fs::file_size(PathFromUtf8(copy + "story.prc"))) +
                      " bytes)\n");
        // The copy's project now names the copy's source.
        const std::string saved = ReadFile(copy + "story.txt.krv");
        EXPECT_EQ(saved.substr(0, saved.find("\r\n")), copy + "story.txt") << output;
    }
}

// The name each line of a several-project build begins with, in order, one
// entry for each run of lines with the same name.
std::vector<std::string> BlocksOfLines(const std::string& errors,
                                       const std::vector<std::string>& names) {
    std::vector<std::string> blocks;
    size_t start = 0;
    while (start < errors.size()) {
        const size_t end = errors.find('\n', start);
        const std::string line = errors.substr(start, end - start);
        std::string owner = "(none): " + line;
        for (const std::string& name : names)
            if (line.rfind(name + ": ", 0) == 0) owner = name;
        if (blocks.empty() || blocks.back() != owner) blocks.push_back(owner);
        start = end == std::string::npos ? errors.size() : end + 1;
    }
    return blocks;
}

TEST_F(BuildCommandTest, SeveralProjectsAreBuiltAtOnceWithTheirMessagesTogether) {
    // A second story in the same folder, and a third in its own folder whose
    // scenario names a missing label.
    const std::string other = root_.Path("other") + kPathSeparator;
    fs::create_directories(other);
    const std::string project_text =
        "\r\nABCD\r\n丘の上の家\r\nソラ工房\r\n2026/12/12\r\n丘の上の家\r\n"
        "icon.bmp\r\ntitle.bmp\r\nicon_small.bmp\r\n 0 \r\n 0 \r\n";
    WriteFile(novel_ + "second.txt", *Utf8ToShiftJis(":二番目\r\nまた会えた。\r\n"));
    WriteFile(novel_ + "second.txt.krv",
              *Utf8ToShiftJis(novel_ + "second.txt\r\nsecond.prc" + project_text));
    WriteFile(other + "broken.txt", *Utf8ToShiftJis(":始まり\r\n#goto ない\r\n"));
    WriteFile(other + "broken.txt.krv",
              *Utf8ToShiftJis(other + "broken.txt\r\nbroken.prc" + project_text));
    for (const char* image : {"icon.bmp", "title.bmp", "icon_small.bmp"})
        fs::copy_file(std::string(KORA_EXAMPLE_DIR) + "/" + image, other + image);
    const std::vector<std::string> projects = {novel_ + "story.txt.krv", novel_ + "second.txt.krv",
                                               other + "broken.txt.krv"};

    for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(jobs);
        fs::remove(novel_ + "story.prc");
        fs::remove(novel_ + "second.prc");
        std::vector<std::string> arguments = projects;
        arguments.insert(arguments.end(), {"-j", jobs});

        // The worst status wins: the broken story's translation failure.
        EXPECT_EQ(Run(arguments), 4);

        const std::string errors = Stderr();
        const std::vector<std::string> blocks = BlocksOfLines(errors, projects);
        EXPECT_EQ(blocks.size(), 3u) << errors;
        for (const std::string& project : projects)
            EXPECT_EQ(std::count(blocks.begin(), blocks.end(), project), 1) << errors;
        EXPECT_NE(errors.find(projects[0] + ": " + Built()), std::string::npos) << errors;
        EXPECT_NE(errors.find(projects[1] + ": " + Built("second.prc")), std::string::npos)
            << errors;
        EXPECT_NE(errors.find(projects[2] + ": " + other + "broken.txt:2"), std::string::npos)
            << errors;
        EXPECT_TRUE(fs::exists(PathFromUtf8(novel_ + "story.prc")));
        EXPECT_TRUE(fs::exists(PathFromUtf8(novel_ + "second.prc")));
        EXPECT_FALSE(fs::exists(PathFromUtf8(other + "broken.prc")));
    }
}

TEST_F(BuildCommandTest, WrongCommandLinesAreUsageErrors) {
    EXPECT_EQ(Run({}), 2);
    EXPECT_EQ(Run({novel_ + "other.txt.krv"}), 2);
    EXPECT_EQ(Stderr(), "korac: " + novel_ + "other.txt.krv: no such project file\n");
    EXPECT_EQ(Run({novel_ + "story.txt", "--force"}), 2);
    for (const char* jobs : {"0", "two", ""}) {
        EXPECT_EQ(Run({novel_ + "story.txt", "-j", jobs}), 2) << jobs;
        EXPECT_EQ(Stderr().rfind("korac: -j takes", 0), 0u) << Stderr();
    }
    EXPECT_EQ(Run({"--help"}), 0);
}

}  // namespace
}  // namespace kora::testing
