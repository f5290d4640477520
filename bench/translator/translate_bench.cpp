// Measures `korac translate` against its floor: the `iconv` command decoding
// the source from Shift-JIS into a file, and the `iconv` command encoding the
// script's text back into a file, the unavoidable part of any translation.
//
// Two generated stories of about 10 MB and 1,850 scenes each: a plain one,
// and a worst case for the reader (about 155,000 bracketed names over three
// definitions, about 11,000 picture and layer commands over 80 files, many
// characters whose second byte is 0x5C, every scene branching to random
// scenes). For each, korac and the iconv pair run alternately, each as a
// fresh program; the median of the pairwise ratios is printed, with the peak
// memory of korac against the script's size. `korac check` is measured beside
// korac translate. Figures only: the benchmark never fails on a time.
//
//   translate_bench                 generate both stories, measure, report
//   translate_bench --write FOLDER  write the stories and their pictures there
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/shift_jis.h"
#include "tests/support/bmp_file.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kScenes = 1850;
constexpr int kRounds = 7;
constexpr const char* kIconv = "/usr/bin/iconv";

// A small pseudo-random generator, the same stories on every run.
class Dice {
  public:
    int Roll(int sides) {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ >> 8) % static_cast<uint32_t>(sides));
    }

  private:
    uint32_t state_ = 2026;
};

std::string Scene(int n) {
    return "s" + std::to_string(n);
}

// About 5.5 KB of source per scene, every command in each scene, two pictures.
std::string PlainStory() {
    const std::string text =
        "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした"
        "所でニャーニャー泣いていた事だけは記憶している。";
    const char* commands[] = {
        "#二択選択肢 問い 左 右 s1 s2",
        "#CHOICE 問い a b c s1 s2 s3",
        "#FLAGDIV 1 2",
        "#FLAGMLP 1 2",
        "#FLAGMIN 1 2",
        "#FLAGADD 1 2",
        "#FLAGCOMPARE 1 2 3",
        "#FLAGJUMP 1 2 s1",
        "#JUMP s2",
        "#PICTURE p0.bmp",
        "#SETFLAG 1 2",
        "#CLS",
        "#END",
        "#ERASEPAINT",
        "#LAYER2 p1.bmp 1 2",
        "#LAYER1 p1.bmp 1 2 3",
        "#PAINT ff 80 0",
        "#ERASELAYER2",
        "#ERASELAYER1 2",
        "#RND 1 \" 6 \"",
        "#GOSUB s3",
        "#RETURN",
        "#WAITFORTAP",
        "#JUMPINRECT 0 0 80 80 s1",
        "#define n",
        "[hero]は言った。「[n]」",
    };
    std::string utf8 = "#define hero 主人公\r\n";
    for (int scene = 1; scene <= kScenes; ++scene) {
        utf8 += ":" + Scene(scene) + "\r\n";
        for (const char* command : commands) {
            std::string line = command;
            if (line == "#define n") line += std::to_string(scene) + " " + std::to_string(scene);
            if (line.find("[n]") != std::string::npos)
                line.replace(line.find("[n]"), 3, "[n" + std::to_string(scene) + "]");
            if (scene > 250 && line.rfind("#define", 0) == 0) continue;  // 255 definitions at most
            utf8 += line + "\r\n";
        }
        for (int i = 0; i < 36; ++i) utf8 += text + "\r\n";
    }
    return *kora::Utf8ToShiftJis(utf8);
}

// 60 lines a scene: its label, six picture and layer commands, three
// branching commands to random scenes, 50 text lines of 88 bracketed names
// in all. ソ, 表, 能, 十, 申, 予 and 構 end in the byte 0x5C.
std::string WorstStory() {
    Dice dice;
    const char* texts[] = {
        "[勇者]は[ソ能]を使った。「表に十の申し予ねがあります。構わず進もう、ソラ」",
        "ソフトな表情の[ソ能]が主人公に十分な予算を申し出た。能ある鷹は爪を隠す。",
        "「[sol]、[勇者]！」十字路の表札を予め構えていたのはソナタの能楽師だった。",
        "申し訳ないが[sol]は表ではなく[勇者]の裏にいる。十年の予定、構想、能力、ソース、表現。",
    };
    std::string utf8 = "#define 勇者 主人公ソ\r\n#define ソ能 表十能\r\n#define sol ソラ\r\n";
    for (int scene = 1; scene <= kScenes; ++scene) {
        const auto random_scene = [&] { return Scene(1 + dice.Roll(kScenes)); };
        utf8 += ":" + Scene(scene) + "\r\n";
        int text_line = 0;
        for (int line = 0; line < 59; ++line) {
            const int file = dice.Roll(80);
            const std::string image = "p" + std::to_string(file) + ".bmp";
            if (line % 20 == 3) {
                utf8 += "#PICTURE " + image + "\r\n";
            } else if (line % 20 == 13) {
                utf8 += (file % 2 ? "#LAYER1 " : "#LAYER2 ") + image + " 10 20" +
                        (file % 2 ? " 1" : "") + "\r\n";
            } else if (line == 20) {
                utf8 += "#FLAGJUMP 1 2 " + random_scene() + "\r\n";
            } else if (line == 40) {
                utf8 += "#GOSUB " + random_scene() + "\r\n";
            } else if (line == 58) {
                utf8 += "#CHOICE 表の問い 十 予 構 " + random_scene() + " " + random_scene() + " " +
                        random_scene() + "\r\n";
            } else {
                utf8 += texts[(scene + text_line++) % 4];
                utf8 += "吾輩は猫である。名前は無い。\r\n";
            }
        }
    }
    return *kora::Utf8ToShiftJis(utf8);
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// One run of a program: its wall time, peak resident memory and exit status.
struct ProgramRun {
    double seconds = 0;
    long peak_bytes = 0;
    int status = -1;
};

// Runs a program with its output (or standard output, without one) written
// to output, its errors discarded.
ProgramRun Run(const std::vector<std::string>& arguments, const std::string& output = "/dev/null") {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ProgramRun run;
    std::fflush(nullptr);  // nothing printed so far is printed again by the child
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen(output.c_str(), "w", stdout) || !std::freopen("/dev/null", "w", stderr))
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return run;
    run.seconds = Seconds(Clock::now() - start);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peak_bytes = usage.ru_maxrss * 1024L;  // kilobytes on Linux
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Measures one story; false when korac or iconv failed on it.
bool Measure(const char* name, const fs::path& folder) {
    const std::string source = (folder / (std::string(name) + ".txt")).string();
    const double source_bytes = static_cast<double>(fs::file_size(source));
    const std::string script = source + ".RCP";
    const std::string decoded = (folder / "decoded.txt").string();
    const std::string script_utf8 = (folder / "script-utf8.txt").string();
    const std::string encoded = (folder / "encoded.txt").string();

    // The script the floor encodes is korac's own, as UTF-8.
    if (Run({KORAC_PATH, "translate", source}).status != 0 ||
        Run({kIconv, "-f", "CP932", "-t", "UTF-8", script}, script_utf8).status != 0) {
        std::fprintf(stderr, "%s: korac translate or iconv failed\n", name);
        return false;
    }
    const double script_bytes = static_cast<double>(fs::file_size(script));

    std::vector<double> floor_times, korac_times, check_times, ratios, check_ratios;
    long korac_peak = 0, check_peak = 0;
    for (int round = 0; round < kRounds; ++round) {
        const ProgramRun decode =
            Run({kIconv, "-f", "SHIFT_JIS", "-t", "UTF-8", source, "-o", decoded});
        const ProgramRun encode =
            Run({kIconv, "-f", "UTF-8", "-t", "CP932", script_utf8, "-o", encoded});
        const ProgramRun korac = Run({KORAC_PATH, "translate", source});
        const ProgramRun check = Run({KORAC_PATH, "check", source});
        if (decode.status != 0 || encode.status != 0 || korac.status != 0) {
            std::fprintf(stderr, "%s: a run failed (iconv %d %d, korac %d)\n", name, decode.status,
                         encode.status, korac.status);
            return false;
        }
        const double floor = decode.seconds + encode.seconds;
        floor_times.push_back(floor);
        korac_times.push_back(korac.seconds);
        check_times.push_back(check.seconds);
        ratios.push_back(korac.seconds / floor);
        check_ratios.push_back(check.seconds / korac.seconds);
        korac_peak = std::max(korac_peak, korac.peak_bytes);
        check_peak = std::max(check_peak, check.peak_bytes);
    }

    std::printf("%s story: source %.1f MB, script %.1f MB, %d scenes, %d rounds\n", name,
                source_bytes / 1e6, script_bytes / 1e6, kScenes, kRounds);
    std::printf("  iconv decode + encode  %7.3f s (median)\n", Median(floor_times));
    std::printf("  korac translate        %7.3f s (median), %5.1f MB peak = %.2f x script\n",
                Median(korac_times), korac_peak / 1e6, korac_peak / script_bytes);
    std::printf("  ratio                  %7.2f x the iconv pair (median of %d pairs)\n",
                Median(ratios), kRounds);
    std::printf(
        "  korac check            %7.3f s (median), %5.1f MB peak, %.2f x korac translate\n",
        Median(check_times), check_peak / 1e6, Median(check_ratios));
    return true;
}

// Writes both stories and their pictures. A program started from this one
// counts the memory this one holds when it starts in its own peak.
void WriteStories(const fs::path& folder) {
    fs::create_directories(folder);
    for (int i = 0; i < 80; ++i)
        std::ofstream(folder / ("p" + std::to_string(i) + ".bmp"), std::ios::binary)
            << kora::testing::NoiseBmp(16, 16);
    std::ofstream(folder / "plain.txt", std::ios::binary) << PlainStory();
    std::ofstream(folder / "worst-case.txt", std::ios::binary) << WorstStory();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--write") {
        WriteStories(argv[2]);
        return 0;
    }
    const fs::path folder = fs::temp_directory_path() / ("kora-bench-" + std::to_string(getpid()));
    // Written by a program of their own, so that the memory making them took
    // is not this program's when it starts the others.
    if (Run({fs::read_symlink("/proc/self/exe").string(), "--write", folder.string()}).status != 0)
        return 1;
    const bool measured = Measure("plain", folder) && Measure("worst-case", folder);
    fs::remove_all(folder);
    return measured ? 0 : 1;
}
