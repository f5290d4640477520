// Measures the translation of a large scenario against plainly decoding the
// same source from Shift-JIS and encoding the resulting script back, with
// iconv directly.
//
//   translate_bench            generate, measure, report
//   translate_bench --run SRC  translate SRC once (used to measure peak memory)
#include <iconv.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "shift_jis.h"
#include "translator.h"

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

// About 11 KB of source per scene, 1,900 scenes, every command in each scene.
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
    for (int scene = 1; scene <= 1900; ++scene) {
        utf8 += ":s" + std::to_string(scene) + "\r\n";
        for (const char* command : commands) {
            std::string line = command;
            if (line == "#define n") line += std::to_string(scene) + " " + std::to_string(scene);
            if (line.find("[n]") != std::string::npos)
                line.replace(line.find("[n]"), 3, "[n" + std::to_string(scene) + "]");
            if (scene > 250 && line.rfind("#define", 0) == 0) continue;  // 255 definitions at most
            utf8 += line + "\r\n";
        }
        for (int i = 0; i < 75; ++i) utf8 += text + "\r\n";
    }
    return *kora::Utf8ToShiftJis(utf8);
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

template <typename F>
double Best(F f) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        f();
        best = std::min(best, Seconds(Clock::now() - start));
    }
    return best;
}

// Converts the whole text with iconv directly: the floor no translation of
// the same bytes can go below.
std::string Iconv(const char* to, const char* from, const std::string& text) {
    iconv_t handle = iconv_open(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1)) std::abort();
    std::string out(text.size() * 2 + 16, '\0');
    char* in_bytes = const_cast<char*>(text.data());
    size_t in_left = text.size();
    char* out_bytes = out.data();
    size_t out_left = out.size();
    if (iconv(handle, &in_bytes, &in_left, &out_bytes, &out_left) == static_cast<size_t>(-1))
        std::abort();
    iconv_close(handle);
    out.resize(out.size() - out_left);
    return out;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--run") {
        const int error = TranslateOnce(argv[2]);
        std::printf("%ld\n", PeakResidentBytes());
        return error;
    }
    if (argc == 3 && std::string(argv[1]) == "--idle") {
        std::printf("%ld\n", PeakResidentBytes());
        return 0;
    }

    const fs::path folder = fs::temp_directory_path() / ("kora-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    for (const char* image : {"bg.bmp", "fg.bmp"}) std::ofstream(folder / image) << "BM";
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
    const std::string script = ReadFile(source + ".RCP");
    const std::string script_utf8 = Iconv("UTF-8", "CP932", script);
    const double convert = Best([&] {
        const std::string decoded = Iconv("UTF-8", "CP932", scenario);
        const std::string encoded = Iconv("CP932", "UTF-8", script_utf8);
        if (decoded.empty() || encoded.empty()) std::abort();
    });
    const long idle = PeakMemoryOf(argv[0], "--idle", source);
    const long peak = PeakMemoryOf(argv[0], "--run", source) - idle;

    const double source_mb = scenario.size() / 1e6;
    std::printf("source            %8.1f MB, script %.1f MB\n", source_mb, script.size() / 1e6);
    std::printf("translation       %8.3f s  %7.1f MB/s\n", translate, source_mb / translate);
    std::printf("decode + encode   %8.3f s  %7.1f MB/s\n", convert, source_mb / convert);
    std::printf("ratio             %8.2f    (target: at most 1.00)\n", translate / convert);
    std::printf("peak memory       %8.1f MB = %.2f x script (target: at most 2)\n", peak / 1e6,
                static_cast<double>(peak) / script.size());
    fs::remove_all(folder);
    return 0;
}
