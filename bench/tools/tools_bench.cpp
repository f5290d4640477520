// Times our pilrc and build-prc on the resource script of a large scenario:
// about 1,900 scene string tables of the size the translator writes, and 50
// 160x160 24-bit pictures, half flat-coloured drawings and half photographic.
// Then pilrc alone on a mixed set of 82 random pictures: 1-, 4-, 8- and
// 24-bit BMPs of random sizes up to 160x160, of random colours, through every
// picture statement (BITMAPCOLOR, BITMAPCOLOR16K, ICONFAMILY, SMALLICONFAMILY)
// with and without COMPRESS, TRANSPARENT and TRANSPARENTINDEX.
// Each tool runs as its own process, as the build pipeline runs it, so the
// peak memory reported is that of the tool alone.
//
//   tools_bench [FOLDER]          generate into FOLDER (default: a temporary one)
//   tools_bench --measure FOLDER  run and time the tools on generated files
//
// The measuring runs in a freshly started process: Linux counts the memory
// peak of the process that starts a tool into the tool's own peak, and the
// generator's peak would hide the tools'.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/shift_jis.h"
#include "tests/support/bmp_file.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using kora::testing::Bmp24;
using kora::testing::BmpFormat;
using kora::testing::WriteBmp;

constexpr int kScenes = 1900;
constexpr int kPictures = 50;
constexpr int kSide = 160;
constexpr int kMixedPictures = 82;

std::string FlatDrawing(int seed) {
    // A few filled shapes on a plain background, like a drawn picture.
    return Bmp24(kSide, kSide, [seed](int x, int y) -> uint32_t {
        const int dx = x - 80, dy = y - 70 - seed % 20;
        if (dx * dx + dy * dy < 40 * 40) return 0xFFCC99;
        if (y > 120) return 0x336633;
        if (x > 20 + seed && x < 60 + seed && y > 30 && y < 90) return 0x993333;
        return 0x99CCFF;
    });
}

std::string Photograph(int seed) {
    std::mt19937 random(static_cast<unsigned>(seed));
    return Bmp24(kSide, kSide, [&random](int x, int y) -> uint32_t {
        const uint32_t noise = random() % 48;
        const uint32_t r = (x * 255 / kSide + noise) & 0xFF;
        const uint32_t g = (y * 255 / kSide + noise / 2) & 0xFF;
        const uint32_t b = ((x + y) * 127 / kSide + noise) & 0xFF;
        return (r << 16) | (g << 8) | b;
    });
}

// The script the translator writes, in UTF-8 here and converted to
// Shift-JIS at the end.
std::string Script() {
    const std::string sentence =
        "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめ";
    std::string s;
    s += "ICONFAMILY \"icon.bmp\" \"icon.bmp\" \"icon.bmp\" \"icon.bmp\" TRANSPARENTINDEX 0\r\n";
    s += "SMALLICONFAMILY \"small.bmp\" \"small.bmp\" \"small.bmp\" \"small.bmp\" "
         "TRANSPARENTINDEX 0\r\n";
    s += "BITMAPCOLOR ID 3000 \"pic1.bmp\" COMPRESS\r\n";
    s += "FORM ID 1000 AT (1 1 157 157) MODAL USABLE\r\nBEGIN\r\nTitle \"長い物語\"\r\n"
         "BUTTON \"最初から\" ID 1001 AT (10 140 AUTO AUTO) USABLE FRAME\r\n"
         "BUTTON \"続きから\" ID 1002 AT (PREVRIGHT+6 140 AUTO AUTO) USABLE FRAME\r\n"
         "BUTTON \"Info\" ID 1003 AT (PREVRIGHT+6 PREVTOP AUTO AUTO) USABLE FRAME\r\nEnd\r\n";
    s += "VERSION 1 \"1.1.7\"\r\n";
    s += "ALERT ID 1500\r\nCONFIRMATION\r\n  BEGIN\r\n    TITLE \"確認\"\r\n"
         "    MESSAGE \"今までの記録が消えてしまいます。よろしいですか？\"\r\n"
         "    BUTTONS \"いいえ\" \"はい\"\r\n  END\r\n";
    s += "ALERT ID 1501\r\nINFORMATION\r\n  BEGIN\r\n    TITLE \"著作権情報\"\r\n"
         "    MESSAGE \"名称:^1\\n\" \\\r\n            \"作者:^2\\n\" \\\r\n"
         "            \"作成日時:^3\"\r\n    BUTTONS \"了解\"\r\n  END\r\n";
    s += "FORM ID 2000 AT (0 0 160 160) FRAME USABLE\r\n  BEGIN\r\n    TITLE \"KRA\"\r\n  END\r\n";
    for (int i = 1; i <= kPictures; ++i) {
        s += "BITMAPCOLOR ID " + std::to_string(3000 + i) + " \"pic" + std::to_string(i) +
             ".bmp\" COMPRESS\r\n";
    }
    s += "STRINGTABLE ID 4000 \"\" \"" + std::to_string(kScenes + 1) +
         "\" \"長い物語\" \"作者\" \"2004/04/01\" \"Long\" \r\n";
    for (int scene = 1; scene <= kScenes; ++scene) {
        // About 150 items of up to 46 characters, with commands between.
        std::string items;
        int count = 0;
        for (int line = 0; line < 75; ++line) {
            items += "\"" + sentence + "\" \"所でニャーニャー泣いていた事だけは記憶している。\" ";
            count += 2;
            if (line % 10 == 0) {
                items += "\"#PICTURE\" \"" + std::to_string(3001 + scene % kPictures) + "\" ";
                items += "\"#JUMP\" \"" + std::to_string(1 + (scene * 7) % kScenes) + "\" ";
                count += 4;
            }
        }
        s += "STRINGTABLE ID " + std::to_string(4000 + scene) + " \"\" \"" + std::to_string(count) +
             "\" " + items + "\r\n";
    }
    s += "STRINGTABLE ID " + std::to_string(4001 + kScenes) + " \"\" \"1\" \"#END\"\r\n";
    return *kora::Utf8ToShiftJis(s);
}

struct Measured {
    double seconds = 0;
    long peak_kilobytes = 0;
    int exit_status = -1;
};

Measured Run(const fs::path& folder, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    Measured measured;
    const auto start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return measured;
    }
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    measured.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    measured.peak_kilobytes = usage.ru_maxrss;
    measured.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return measured;
}

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

int Measure(const fs::path& folder) {
    const Measured pilrc = Run(folder, {KORA_PILRC_PATH, "-q", "-L", "JAPAN", "-Fj", "bench.rcp"});
    if (pilrc.exit_status != 0) {
        std::fprintf(stderr, "pilrc failed (%d) in %s\n", pilrc.exit_status, folder.c_str());
        return 1;
    }
    std::vector<std::string> build = {KORA_BUILD_PRC_PATH, "bench.prc", "Long", "KrTm"};
    uintmax_t resource_bytes = 0;
    size_t resources = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".bin" || entry.path().extension() == ".grc") {
            build.push_back(entry.path().filename().string());
            resource_bytes += entry.file_size();
            ++resources;
        }
    }
    const Measured build_prc = Run(folder, build);
    if (build_prc.exit_status != 0) {
        std::fprintf(stderr, "build-prc failed (%d) in %s\n", build_prc.exit_status,
                     folder.c_str());
        return 1;
    }
    const double mib = 1024.0 * 1024.0;
    const auto report = [&](const char* tool, const Measured& m) {
        std::printf(
            "%-10s %.3f s, peak %.1f MiB (%.2f x resources)\n", tool, m.seconds,
            static_cast<double>(m.peak_kilobytes) / 1024.0,
            static_cast<double>(m.peak_kilobytes) * 1024.0 / static_cast<double>(resource_bytes));
    };
    std::printf("script:    %.1f MiB, %d scenes, %d pictures of %dx%d (24-bit)\n",
                static_cast<double>(fs::file_size(folder / "bench.rcp")) / mib, kScenes, kPictures,
                kSide, kSide);
    std::printf("resources: %zu files, %.1f MiB; PRC %.1f MiB\n", resources,
                static_cast<double>(resource_bytes) / mib,
                static_cast<double>(fs::file_size(folder / "bench.prc")) / mib);
    report("pilrc:", pilrc);
    report("build-prc:", build_prc);
    std::printf("together:  %.3f s\n", pilrc.seconds + build_prc.seconds);

    // The mixed set: the fastest of five runs, as the machine allows.
    Measured mixed;
    for (int run = 0; run < 5; ++run) {
        const Measured once = Run(folder / "mixed", {KORA_PILRC_PATH, "-q", "mixed.rcp"});
        if (once.exit_status != 0) {
            std::fprintf(stderr, "pilrc failed (%d) on the mixed pictures\n", once.exit_status);
            return 1;
        }
        if (run == 0 || once.seconds < mixed.seconds) mixed = once;
    }
    std::printf(
        "pilrc on %d mixed pictures (1/4/8/24-bit, up to %dx%d, every statement): "
        "%.3f s, peak %.1f MiB\n",
        kMixedPictures, kSide, kSide, mixed.seconds,
        static_cast<double>(mixed.peak_kilobytes) / 1024.0);
    return 0;
}

// A picture of random colours that a BMP of the depth can hold: two, sixteen
// or 256 colours chosen at random for the palette depths, any for 24 bits.
std::string RandomPicture(std::mt19937& random, int bits, int width, int height) {
    std::vector<uint32_t> colours(bits == 24 ? 0 : 1u << bits);
    for (uint32_t& colour : colours) colour = random() & 0xFFFFFF;
    const kora::pilrc::RgbImage image =
        kora::testing::PaintedImage(width, height, [&](int, int) -> uint32_t {
            return colours.empty() ? random() & 0xFFFFFF : colours[random() % colours.size()];
        });
    BmpFormat format;
    format.bit_count = bits;
    return WriteBmp(image, format);
}

// The mixed set and its script, in the folder.
void GenerateMixed(const fs::path& folder) {
    std::mt19937 random(82);
    const int depths[] = {1, 4, 8, 24};
    const char* options[] = {"", " COMPRESS", " TRANSPARENT 255 0 255", " TRANSPARENTINDEX 3",
                             " COMPRESS TRANSPARENT 0 0 0"};
    std::string script;
    int picture = 0;
    auto next_file = [&](int width, int height) {
        const std::string name = "m" + std::to_string(++picture) + ".bmp";
        Write(folder / name, RandomPicture(random, depths[random() % 4], width, height));
        return "\"" + name + "\"";
    };
    // Two icon families of four pictures each, at the sizes the launcher shows.
    script += "ICONFAMILY " + next_file(32, 32) + " " + next_file(32, 32) + " " +
              next_file(32, 32) + " " + next_file(32, 32) + " TRANSPARENTINDEX 0\r\n";
    script += "SMALLICONFAMILY " + next_file(15, 9) + " " + next_file(15, 9) + " " +
              next_file(15, 9) + " " + next_file(15, 9) + "\r\n";
    for (int id = 3000; picture < kMixedPictures; ++id) {
        const int width = 1 + static_cast<int>(random() % kSide);
        const int height = 1 + static_cast<int>(random() % kSide);
        const char* statement = random() % 3 == 0 ? "BITMAPCOLOR16K" : "BITMAPCOLOR";
        script += std::string(statement) + " ID " + std::to_string(id) + " " +
                  next_file(width, height) + options[random() % std::size(options)] + "\r\n";
    }
    Write(folder / "mixed.rcp", script);
}

void Generate(const fs::path& folder) {
    GenerateMixed(folder / "mixed");
    for (int i = 1; i <= kPictures; ++i) {
        Write(folder / ("pic" + std::to_string(i) + ".bmp"),
              i % 2 == 0 ? FlatDrawing(i) : Photograph(i));
    }
    Write(folder / "icon.bmp", Bmp24(32, 32, [](int x, int y) -> uint32_t {
              return (x * 8u << 16) | (y * 8u << 8) | 0x40u;
          }));
    Write(folder / "small.bmp",
          Bmp24(15, 9, [](int x, int y) -> uint32_t { return (x * 16u << 16) | (y * 28u); }));
    // The player's code, so that build-prc sees a complete application.
    Write(folder / "code0001.grc", std::string(4096, '\x4E'));
    Write(folder / "bench.rcp", Script());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--measure" && argc > 2) return Measure(argv[2]);

    const fs::path folder = !first.empty() ? fs::path(first)
                                           : fs::temp_directory_path() /
                                                 ("kora-tools-bench-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "mixed");
    Generate(folder);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const Measured measured = Run(folder, {self, "--measure", fs::absolute(folder).string()});
    if (first.empty()) fs::remove_all(folder);
    return measured.exit_status;
}
