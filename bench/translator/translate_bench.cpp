// Measures the translation of a 10 MB, 1,850-scene scenario against its
// floor: plainly decoding the same source from Shift-JIS to UTF-8 and
// encoding the resulting script back, with iconv directly.
//
// The comparison that counts is between programs as an author runs them,
// side by side in this run, each the best of five: `korac translate` against
// a program that reads the source, decodes it, encodes the script's text and
// writes it (this one with --floor). Both start afresh, so both pay for
// start-up, files and fresh memory alike. `korac check` is measured beside
// them, and the peak memory of each through /usr/bin/time. The translation
// and the conversions inside this process are reported too, for reference.
//
//   translate_bench                        generate, measure, report
//   translate_bench --run SRC              translate SRC once (peak memory)
//   translate_bench --floor SRC UTF8 OUT   the floor as a program
#include <iconv.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shift_jis.h"
#include "tests/support/bmp_file.h"
#include "translator/translator.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

class NullHost : public kora::TranslatorHost {
  public:
    void ClearLog() override {}
    void AppendLogLine(const std::string& line) override {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
};

// About 5.5 KB of source per scene, 1,850 scenes, every command in each scene.
std::string GenerateScenario() {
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
        "#PICTURE bg.bmp",
        "#SETFLAG 1 2",
        "#CLS",
        "#END",
        "#ERASEPAINT",
        "#LAYER2 fg.bmp 1 2",
        "#LAYER1 fg.bmp 1 2 3",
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
    for (int scene = 1; scene <= 1850; ++scene) {
        utf8 += ":s" + std::to_string(scene) + "\r\n";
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

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

template <typename F>
double Best(F f) {
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        f();
        best = std::min(best, Seconds(Clock::now() - start));
    }
    return best;
}

// Bytes in a buffer that is not filled in advance: memory no conversion
// writes to costs nothing, as in a program that converts plainly.
struct Bytes {
    std::unique_ptr<char[]> data;
    size_t size = 0;
    std::string_view View() const { return std::string_view(data.get(), size); }
};

// Converts the whole text with iconv directly: the floor no translation of
// the same bytes can go below. Every character takes at most three times its
// bytes.
Bytes Iconv(const char* to, const char* from, std::string_view text) {
    iconv_t handle = iconv_open(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1)) std::abort();
    const size_t room = text.size() * 3 + 16;
    Bytes out{std::unique_ptr<char[]>(new char[room]), 0};
    char* in_bytes = const_cast<char*>(text.data());
    size_t in_left = text.size();
    char* out_bytes = out.data.get();
    size_t out_left = room;
    if (iconv(handle, &in_bytes, &in_left, &out_bytes, &out_left) == static_cast<size_t>(-1))
        std::abort();
    iconv_close(handle);
    out.size = room - out_left;
    return out;
}

Bytes ReadFile(const fs::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) std::abort();
    const size_t size = fs::file_size(path);
    Bytes bytes{std::unique_ptr<char[]>(new char[size]), size};
    if (std::fread(bytes.data.get(), 1, size, file) != size) std::abort();
    std::fclose(file);
    return bytes;
}

int TranslateOnce(const std::string& source) {
    NullHost host;
    kora::Translator translator(host);
    kora::CompileSettings settings;
    translator.TranslateScenario(source, settings);
    return translator.ErrorRisen;
}

// Peak resident memory of this process so far, in bytes (Linux).
long PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) * 1024L;
    return 0;
}

// Runs this program in `mode` on the source in a fresh process and returns the
// peak memory it reports.
long PeakMemoryOf(const char* self, const char* mode, const std::string& source) {
    const std::string command = std::string("'") + self + "' " + mode + " '" + source + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return 0;
    long bytes = 0;
    if (std::fscanf(pipe, "%ld", &bytes) != 1) bytes = 0;
    pclose(pipe);
    return bytes;
}

// One run of a program: its wall time and peak resident memory.
struct ProgramRun {
    double seconds = 0;
    long peak_bytes = 0;
    int status = -1;
};

// Runs the program under /usr/bin/time, which reports the peak memory of the
// program alone (a child's own count would include this process's memory it
// started as).
ProgramRun RunProgram(const std::vector<std::string>& arguments, const fs::path& report) {
    std::vector<std::string> command = {"/usr/bin/time", "-f", "%M", "-o", report.string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ProgramRun run;
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr))
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return run;
    run.seconds = Seconds(Clock::now() - start);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream kilobytes(report);
    long peak = 0;
    if (kilobytes >> peak) run.peak_bytes = peak * 1024L;
    return run;
}

// The fastest of five runs, with the largest peak memory seen.
ProgramRun BestRun(const std::vector<std::string>& arguments, const fs::path& report) {
    ProgramRun best;
    best.seconds = 1e9;
    for (int i = 0; i < 5; ++i) {
        const ProgramRun run = RunProgram(arguments, report);
        best.status = run.status;
        best.seconds = std::min(best.seconds, run.seconds);
        best.peak_bytes = std::max(best.peak_bytes, run.peak_bytes);
    }
    return best;
}

// The floor as a program: reads the source and the script's UTF-8 text,
// decodes the one and encodes the other, writes the encoded script.
int RunFloor(const std::string& source, const std::string& script_utf8, const std::string& out) {
    const Bytes decoded = Iconv("UTF-8", "CP932", ReadFile(source).View());
    const Bytes encoded = Iconv("CP932", "UTF-8", ReadFile(script_utf8).View());
    std::FILE* file = std::fopen(out.c_str(), "wb");
    if (file == nullptr) return 1;
    const bool written = std::fwrite(encoded.data.get(), 1, encoded.size, file) == encoded.size;
    return std::fclose(file) == 0 && written && decoded.size > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--run") {
        const int error = TranslateOnce(argv[2]);
        std::printf("%ld\n", PeakResidentBytes());
        return error;
    }
    if (argc == 5 && std::string(argv[1]) == "--floor") return RunFloor(argv[2], argv[3], argv[4]);
    if (argc == 3 && std::string(argv[1]) == "--idle") {
        std::printf("%ld\n", PeakResidentBytes());
        return 0;
    }

    const fs::path folder = fs::temp_directory_path() / ("kora-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    for (const char* image : {"bg.bmp", "fg.bmp"})
        std::ofstream(folder / image, std::ios::binary) << kora::testing::NoiseBmp(160, 160);
    const std::string source = (folder / "story.txt").string();
    const std::string scenario = GenerateScenario();
    std::ofstream(source, std::ios::binary) << scenario;

    int error = 0;
    const double translate = Best([&] { error = TranslateOnce(source); });
    if (error != 0) {
        std::fprintf(stderr, "translation failed with code %d\n", error);
        fs::remove_all(folder);
        return 1;
    }
    const Bytes script = ReadFile(source + ".RCP");
    const Bytes script_utf8 = Iconv("UTF-8", "CP932", script.View());
    const double convert = Best([&] {
        const Bytes decoded = Iconv("UTF-8", "CP932", scenario);
        const Bytes encoded = Iconv("CP932", "UTF-8", script_utf8.View());
        if (decoded.size == 0 || encoded.size == 0) std::abort();
    });
    const long idle = PeakMemoryOf(argv[0], "--idle", source);
    const long peak = PeakMemoryOf(argv[0], "--run", source) - idle;
    const std::string script_utf8_path = (folder / "script-utf8.txt").string();
    std::ofstream(script_utf8_path, std::ios::binary) << script_utf8.View();
    const fs::path report = folder / "peak.txt";
    const std::string out = (folder / "floor.out").string();
    const ProgramRun floor = BestRun({argv[0], "--floor", source, script_utf8_path, out}, report);
    const ProgramRun korac = BestRun({KORAC_PATH, "translate", source}, report);
    const ProgramRun check = BestRun({KORAC_PATH, "check", source}, report);

    const double source_mb = scenario.size() / 1e6;
    const double script_bytes = static_cast<double>(script.size);
    std::printf("source            %8.1f MB, script %.1f MB, 1850 scenes\n", source_mb,
                script_bytes / 1e6);
    std::printf("floor program     %8.3f s  %5.1f MB peak\n", floor.seconds,
                floor.peak_bytes / 1e6);
    std::printf("korac translate   %8.3f s  %5.1f MB peak = %.2f x script (target: at most 2)\n",
                korac.seconds, korac.peak_bytes / 1e6, korac.peak_bytes / script_bytes);
    std::printf("  ratio           %8.2f    x the floor program (target: at most 1.00)\n",
                korac.seconds / floor.seconds);
    std::printf(
        "korac check       %8.3f s  %5.1f MB peak, %.2f x korac translate (target: at most "
        "2), status %d\n",
        check.seconds, check.peak_bytes / 1e6, check.seconds / korac.seconds, check.status);
    std::printf("in this process:\n");
    std::printf("  decode + encode %8.3f s  %7.1f MB/s\n", convert, source_mb / convert);
    std::printf("  translation     %8.3f s  %7.1f MB/s, %.2f x decode + encode\n", translate,
                source_mb / translate, translate / convert);
    std::printf("  peak memory     %8.1f MB = %.2f x script, above the idle %.1f MB\n", peak / 1e6,
                peak / script_bytes, idle / 1e6);
    fs::remove_all(folder);
    return 0;
}
