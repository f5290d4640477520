// Stands in for pilrc, build-prc and xdg-open in tests, chosen by the name
// it is started under. It records its argument vector into the file named by
// KORA_FAKE_TOOL_LOG and writes the outputs the real tool would.
// KORA_FAKE_TOOL_MODE holds modes separated by commas, each changing one
// tool's behaviour. It reads its arguments as the real tools do: as bytes on
// POSIX, and on Windows as Unicode text, taking back to Shift-JIS what was
// sent as Shift-JIS; the log holds them so on every system.
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/native_path.h"
#include "platform/program_arguments.h"

namespace {

using Arguments = std::vector<std::string>;

bool InMode(const std::string& name) {
    const char* modes = std::getenv("KORA_FAKE_TOOL_MODE");
    return modes && ("," + std::string(modes) + ",").find("," + name + ",") != std::string::npos;
}

void Record(const Arguments& arguments) {
    const char* log = std::getenv("KORA_FAKE_TOOL_LOG");
    if (log == nullptr) return;
    std::ofstream out(log, std::ios::binary | std::ios::app);
    out << arguments.size() << '\0';
    for (const std::string& argument : arguments) {
        out << kora::ShiftJisFromArgument(argument).value_or(argument) << '\0';
    }
}

bool Exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(kora::NativePath(path), error);
}

int Pilrc(const Arguments& argv) {
    const size_t argc = argv.size();
    if (InMode("pilrc-hangs")) {
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    if (InMode("pilrc-fails")) return 1;
    if (InMode("pilrc-reports-an-error")) {
        std::cerr << "story.txt.RCP:12: error: hill.bmp: the pixel data is truncated\n";
        return 1;
    }
    if (InMode("pilrc-warns")) {
        std::cerr << "story.txt.RCP:3: warning: icon.bmp: 24x24 is not a usual icon size\n";
    }
    // The real tool reads the script it is named; a wrong name is fatal.
    // Pictures come from the -I folder, so the script is read from the
    // current folder and the pictures from that one.
    if (argc != 7 || argv[4] != "-I" || !Exists(argv[6])) return 1;
    if (!Exists(argv[5] + "/icon_small.bmp")) return 1;
    std::ofstream("tSTR03e8.bin", std::ios::binary) << "string table";
    std::ofstream("Tbmp0001.bin", std::ios::binary) << "bitmap";
    return 0;
}

int BuildPrc(const Arguments& argv) {
    const size_t argc = argv.size();
    if (InMode("build-prc-writes-nothing")) return 0;
    if (InMode("build-prc-fails-in-shift-jis")) {
        // 丘.bmp in Shift-JIS, on standard output and with CR LF, as a tool
        // writing in the Windows code page would.
        std::cout << "build-prc: error: \x8b\x75.bmp: cannot open\r\n";
        return 1;
    }
    size_t first = 1;
    if (argc > 2 && argv[1] == "-t") first = 3;
    if (first < argc && argv[first] == "--") ++first;
    if (argc < first + 3) return 1;
    std::ofstream prc(kora::NativePath(argv[first]), std::ios::binary);
    prc << "PRC";
    for (size_t i = first + 3; i < argc; ++i) {
        if (!Exists(argv[i])) return 1;
        prc << ' ' << argv[i];
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // What it writes reaches the compile byte for byte, CR LF as written.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    Arguments arguments = {argv[0]};
    for (const std::string& argument : kora::ProgramArguments(argc, argv)) {
        arguments.push_back(argument);
    }
    Record(arguments);
    // The name without its folder and without ".exe" (Windows).
    std::string name = arguments[0].substr(arguments[0].find_last_of("/\\") + 1);
    if (name.size() > 4 && name.substr(name.size() - 4) == ".exe") name.resize(name.size() - 4);
    if (name == "pilrc") return Pilrc(arguments);
    if (name == "build-prc") return BuildPrc(arguments);
    if (name == "xdg-open") return InMode("xdg-open-fails") ? 4 : 0;
    return 2;
}
