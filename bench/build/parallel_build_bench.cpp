// Times korac build on eight copies of the example story, one project at a
// time (-j 1) and two at a time (-j 2), side by side: the two runs alternate,
// and the figure is the median of the pairwise ratios (-j 2 over -j 1).
//
//   parallel_build_bench [ROUNDS]   (default 7)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kProjects = 8;

// Runs korac build on the projects; its messages go to /dev/null. Returns
// the seconds it took, or a negative number when it failed.
double TimedBuild(const std::vector<std::string>& projects, const char* jobs) {
    std::vector<std::string> arguments = {KORA_KORAC_PATH, "build"};
    arguments.insert(arguments.end(), projects.begin(), projects.end());
    arguments.insert(arguments.end(), {"-j", jobs, "--overwrite"});
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const fs::path root = fs::temp_directory_path() / "kora-parallel-build-bench";
    fs::remove_all(root);
    std::vector<std::string> projects;
    for (int i = 0; i < kProjects; ++i) {
        const fs::path folder = root / ("story" + std::to_string(i));
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(KORA_EXAMPLE_DIR))
            fs::copy_file(entry.path(), folder / entry.path().filename());
        projects.push_back((folder / "story.txt.krv").string());
    }
    // A first build of each, so that every later one replaces its PRC.
    if (TimedBuild(projects, "2") < 0) {
        std::fprintf(stderr, "korac build failed on the example copies in %s\n",
                     root.string().c_str());
        return 1;
    }
    std::vector<double> ratios;
    std::vector<double> one_times;
    std::vector<double> two_times;
    for (int round = 0; round < rounds; ++round) {
        const double one = TimedBuild(projects, "1");
        const double two = TimedBuild(projects, "2");
        if (one <= 0 || two <= 0) {
            std::fprintf(stderr, "a build failed\n");
            return 1;
        }
        one_times.push_back(one);
        two_times.push_back(two);
        ratios.push_back(two / one);
    }
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf("%d example projects, %d rounds, alternating\n", kProjects, rounds);
    std::printf("-j 1: median %.3f s\n", median(one_times));
    std::printf("-j 2: median %.3f s\n", median(two_times));
    std::printf("-j 2 / -j 1: median of pairwise ratios %.2f (goal <= 0.60)\n", median(ratios));
    fs::remove_all(root);
    return 0;
}
