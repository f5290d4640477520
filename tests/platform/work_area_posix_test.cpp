// The choice of the compiles' work area among its candidates, each folder
// on the way checked, as a hostile local user would try it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/work_area.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_platform.h"

namespace kora::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// A user id that is neither ours nor the system's.
constexpr uid_t kOtherUser = 54321;

mode_t ModeOf(const std::string& path) {
    struct stat status {};
    lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// The runtime, cache and temporary folders of the candidates, each in the
// test's own folder.
class WorkAreaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::permissions(root_.Path(""), fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        for (const std::string& folder : {runtime_, cache_, temporary_}) {
            fs::create_directories(folder);
            chmod(folder.c_str(), 0700);
        }
    }

    TempFolder root_;
    const std::string runtime_ = root_.Path("run");
    const std::string cache_ = root_.Path("home/.cache");
    const std::string temporary_ = root_.Path("tmp");
    EnvironmentGuard runtime_guard_{"XDG_RUNTIME_DIR", runtime_};
    EnvironmentGuard cache_guard_{"XDG_CACHE_HOME", cache_};
    EnvironmentGuard temporary_guard_{"TMPDIR", temporary_};
    const std::string temporary_area_ =
        temporary_ + "/kora-work-" + std::to_string(static_cast<unsigned long>(geteuid()));
};

// Each way another user could take or swap the runtime candidate: it is
// passed over with a note naming it and why, and the cache folder is used.
TEST_F(WorkAreaTest, ACandidateOthersCouldSwapIsPassedOverWithANote) {
    struct Case {
        const char* name;
        std::function<void(const std::string& runtime)> arrange;
        const char* reason;
        bool needs_root;
    };
    const Case cases[] = {
        {"writable by all, not sticky", [](const std::string& r) { chmod(r.c_str(), 0777); },
         "他のユーザーも書き込めるフォルダです", false},
        {"a folder on the way writable by all",
         [](const std::string& r) {
             fs::create_directories(r + "/inner");
             chmod(r.c_str(), 0777);
             SetEnvironment("XDG_RUNTIME_DIR", r + "/inner");
         },
         "他のユーザーも書き込めるフォルダです", false},
        {"the area a link to a folder of ours",
         [this](const std::string& r) {
             fs::create_directories(root_.Path("elsewhere"));
             fs::create_directory_symlink(root_.Path("elsewhere"), r + "/kora");
         },
         "リンクです", false},
        {"the area a file", [](const std::string& r) { WriteFile(r + "/kora", "planted"); },
         "フォルダではありません", false},
        {"the area another user's",
         [](const std::string& r) {
             fs::create_directories(r + "/kora");
             ASSERT_EQ(chown((r + "/kora").c_str(), kOtherUser, kOtherUser), 0);
         },
         "他のユーザーのフォルダです", true},
        {"the runtime folder another user's",
         [](const std::string& r) { ASSERT_EQ(chown(r.c_str(), kOtherUser, kOtherUser), 0); },
         "他のユーザーのフォルダです", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needs_root && geteuid() != 0) continue;
        const std::string runtime = root_.Path(std::string("run-") + std::to_string(&c - cases));
        fs::create_directories(runtime);
        chmod(runtime.c_str(), 0700);
        SetEnvironment("XDG_RUNTIME_DIR", runtime);
        c.arrange(runtime);

        CompileArea area;
        ASSERT_TRUE(area.Open());

        EXPECT_EQ(area.Path(), cache_ + "/kora/");
        ASSERT_THAT(area.Notes(), SizeIs(1));
        EXPECT_THAT(area.Notes()[0], HasSubstr(runtime));
        EXPECT_THAT(area.Notes()[0], HasSubstr(c.reason));
        EXPECT_EQ(ModeOf(cache_ + "/kora"), 0700u);
    }
}

// The runtime folder is taken first; a missing cache folder is made; a
// sticky folder writable by all (the system's temporary folder) is sound;
// a link on the way to a sound folder is followed; an area of ours open to
// others is closed to them.
TEST_F(WorkAreaTest, TheFirstSoundCandidateIsTakenAndMadePrivate) {
    {
        CompileArea area;
        ASSERT_TRUE(area.Open());
        EXPECT_EQ(area.Path(), runtime_ + "/kora/");
        EXPECT_THAT(area.Notes(), IsEmpty());
    }
    UnsetEnvironment("XDG_RUNTIME_DIR");
    fs::remove_all(root_.Path("home"));
    {
        CompileArea area;
        ASSERT_TRUE(area.Open());
        EXPECT_EQ(area.Path(), cache_ + "/kora/");
        EXPECT_THAT(area.Notes(), IsEmpty());
    }
    chmod(cache_.c_str(), 0777);
    chmod(temporary_.c_str(), 01777);
    fs::create_directory_symlink(temporary_, root_.Path("tmp-link"));
    SetEnvironment("TMPDIR", root_.Path("tmp-link"));
    fs::create_directory(temporary_area_);
    chmod(temporary_area_.c_str(), 0755);
    {
        CompileArea area;
        ASSERT_TRUE(area.Open());
        EXPECT_EQ(area.Path(), root_.Path("tmp-link") + "/" + FileNamePart(temporary_area_) + "/");
        EXPECT_THAT(area.Notes(), SizeIs(1));
        EXPECT_EQ(ModeOf(temporary_area_), 0700u);
    }
}

// No sound candidate: a failure naming each with its reason; nothing made.
TEST_F(WorkAreaTest, NoSoundCandidateFailsNamingEach) {
    for (const std::string& folder : {runtime_, cache_, temporary_}) chmod(folder.c_str(), 0777);

    CompileArea area;
    const FileStatus opened = area.Open();

    ASSERT_FALSE(opened);
    EXPECT_THAT(area.Notes(), SizeIs(3));
    for (const std::string& folder : {runtime_, cache_, temporary_})
        EXPECT_THAT(opened.failure.path, HasSubstr(folder));
    EXPECT_FALSE(fs::exists(runtime_ + "/kora"));
    EXPECT_FALSE(fs::exists(temporary_area_));
}

// Work folders are made, locked and removed through the area's handle: a
// folder renamed into the area's place after it was opened is not touched.
TEST_F(WorkAreaTest, WorkFoldersLiveInTheFolderOpenedNotInItsName) {
    CompileArea area;
    ASSERT_TRUE(area.Open());
    fs::rename(runtime_ + "/kora", runtime_ + "/kora-opened");
    fs::create_directory(runtime_ + "/kora");

    WorkFolder work;
    ASSERT_TRUE(work.Make(area));
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(runtime_ + "/kora-opened"))
        made.push_back(entry.path().filename().string());
    EXPECT_THAT(made, SizeIs(2));
    EXPECT_TRUE(fs::is_empty(runtime_ + "/kora"));
    work.Remove();
    EXPECT_TRUE(fs::is_empty(runtime_ + "/kora-opened"));
}

}  // namespace
}  // namespace kora::testing
