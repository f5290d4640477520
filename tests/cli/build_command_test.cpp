#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "../support/temp_folder.h"
#include "shift_jis.h"

extern char** environ;

namespace kora::testing {
namespace {

namespace fs = std::filesystem;

// korac installed in a temporary program folder beside the fake tools, and
// a project whose recorded source lies on another machine.
class BuildCommandTest : public ::testing::Test {
  public:
    void SetUp() override {
        fs::create_directories(program_ + "yokogaki");
        fs::create_directories(novel_);
        fs::copy_file(KORA_KORAC, program_ + "korac");
        for (const char* tool : {"pilrc", "build-prc"})
            fs::copy_file(KORA_FAKE_TOOL, program_ + tool);
        fs::create_directories(root_.Path("path"));
        fs::copy_file(KORA_FAKE_TOOL, root_.Path("path/xdg-open"));
        WriteFile(program_ + "yokogaki/y1.grc", "horizontal set");
        WriteFile(novel_ + "story.txt", *Utf8ToShiftJis(":始まり\r\nこんにちは。\r\n"));
        for (const char* image : {"icon.bmp", "title.bmp", "icon_small.bmp"}) {
            fs::copy_file(std::string(KORA_EXAMPLE_DIR) + "/" + image, novel_ + image);
        }
        WriteProject("story.prc");
        setenv("KORA_FAKE_TOOL_LOG", log_.c_str(), 1);
        unsetenv("KORA_FAKE_TOOL_MODE");
    }
    void TearDown() override {
        unsetenv("KORA_FAKE_TOOL_LOG");
        unsetenv("KORA_FAKE_TOOL_MODE");
    }

    void WriteProject(const std::string& output) {
        WriteFile(
            novel_ + "story.txt.krv",
            *Utf8ToShiftJis("/home/author/novel/story.txt\r\n" + output +
                            "\r\nABCD\r\n丘の上の家\r\nソラ工房\r\n2026/12/12\r\n丘の上の家\r\n"
                            "icon.bmp\r\ntitle.bmp\r\nicon_small.bmp\r\n 0 \r\n 0 \r\n"));
    }

    // Starts korac with the arguments, standard error into a file.
    pid_t Start(const std::vector<std::string>& arguments) {
        std::vector<std::string> all = {"korac", "build"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, stderr_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const std::string korac = program_ + "korac";
        EXPECT_EQ(posix_spawn(&pid, korac.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    static int ExitStatus(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int Run(const std::vector<std::string>& arguments) { return ExitStatus(Start(arguments)); }
    std::string Stderr() const { return ReadFile(stderr_); }
    // The last line of a finished build: where the PRC is and its size.
    std::string Built() const {
        const std::string prc = novel_ + "story.prc";
        return "korac: built " + prc + " (" + std::to_string(fs::file_size(prc)) + " bytes)\n";
    }
    std::string Note() const {
        return "korac: note: the project names /home/author/novel/story.txt, which does not "
               "exist; using " +
               novel_ + "story.txt beside the project file\n";
    }

    TempFolder root_;
    const std::string program_ = root_.Path("program/");
    const std::string novel_ = root_.Path("novel/");
    const std::string log_ = root_.Path("tools.log");
    const std::string stderr_ = root_.Path("stderr.txt");
};

TEST_F(BuildCommandTest, BuildsTheProjectBesideItsSource) {
    EXPECT_EQ(Run({novel_ + "story.txt.krv"}), 0);
    EXPECT_EQ(Stderr(), Note() +
                            "コンパイルが完了いたしました。\n"
                            "作成されたPRCファイルをインストール予約しますか？\n"
                            "korac: answered no (--install)\n" +
                            Built());
    EXPECT_EQ(ReadFile(novel_ + "story.prc"), "PRC y1.grc Tbmp0001.bin tSTR03e8.bin");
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
        {"build-prc makes nothing",
         [](BuildCommandTest&) { setenv("KORA_FAKE_TOOL_MODE", "build-prc-writes-nothing", 1); },
         {},
         5,
         "prcファイルへのビルドに失敗しました\n"
         "画像ファイルが存在し正常か確認し、それでも解決しない場合は作者までお知らせください\n"},
        {"pilrc reports an error",
         [](BuildCommandTest&) { setenv("KORA_FAKE_TOOL_MODE", "pilrc-reports-an-error", 1); },
         {},
         5,
         "story.txt.RCP:12: error: hill.bmp: the pixel data is truncated\n"
         "prcファイルへのビルドに失敗しました\n"
         "画像ファイルが存在し正常か確認し、それでも解決しない場合は作者までお知らせください\n"},
        {"pilrc warns",
         [](BuildCommandTest&) { setenv("KORA_FAKE_TOOL_MODE", "pilrc-warns", 1); },
         {},
         0,
         "story.txt.RCP:3: warning: icon.bmp: 24x24 is not a usual icon size\n"
         "コンパイルが完了いたしました。\n"
         "作成されたPRCファイルをインストール予約しますか？\n"
         "korac: answered no (--install)\n"},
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
        unsetenv("KORA_FAKE_TOOL_MODE");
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

TEST_F(BuildCommandTest, InstallHandsThePrcToXdgOpen) {
    const std::string path = root_.Path("path") + ":" + std::getenv("PATH");
    const std::string saved = std::getenv("PATH");
    setenv("PATH", path.c_str(), 1);
    const int status = Run({novel_ + "story.txt.krv", "--install"});
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(status, 0);
    EXPECT_NE(ReadFile(log_).find(std::string("xdg-open") + '\0' + novel_ + "story.prc" + '\0'),
              std::string::npos);
}

TEST_F(BuildCommandTest, CtrlCDuringAToolStopsItAndCleansUp) {
    setenv("KORA_FAKE_TOOL_MODE", "pilrc-hangs", 1);
    const pid_t korac = Start({novel_ + "story.txt.krv"});
    // Waits for pilrc to have started; bounded so a broken build cannot hang.
    for (int i = 0; i < 2000 && !fs::exists(log_); ++i) usleep(10 * 1000);
    ASSERT_TRUE(fs::exists(log_));
    kill(korac, SIGINT);
    EXPECT_EQ(ExitStatus(korac), 130);
    EXPECT_EQ(Stderr(), Note() + "korac: interrupted\n");
    for (const char* gone : {"pilrc", "build-prc", "y1.grc", "story.txt.RCP", "story.prc"}) {
        EXPECT_FALSE(fs::exists(novel_ + gone)) << gone;
    }
}

TEST_F(BuildCommandTest, WrongCommandLinesAreUsageErrors) {
    EXPECT_EQ(Run({}), 2);
    EXPECT_EQ(Run({novel_ + "other.txt.krv"}), 2);
    EXPECT_EQ(Stderr(), "korac: " + novel_ + "other.txt.krv: no such project file\n");
    EXPECT_EQ(Run({novel_ + "story.txt", "--force"}), 2);
    EXPECT_EQ(Run({"--help"}), 0);
}

}  // namespace
}  // namespace kora::testing
