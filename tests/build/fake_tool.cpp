// Stands in for pilrc, build-prc and xdg-open in tests, chosen by the name
// it is started under. It records its argument vector into the file named by
// KORA_FAKE_TOOL_LOG and writes the outputs the real tool would.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string Mode() {
    const char* mode = std::getenv("KORA_FAKE_TOOL_MODE");
    return mode ? mode : "";
}

void Record(int argc, char** argv) {
    const char* log = std::getenv("KORA_FAKE_TOOL_LOG");
    if (log == nullptr) return;
    std::ofstream out(log, std::ios::binary | std::ios::app);
    out << argc << '\0';
    for (int i = 0; i < argc; ++i) out << argv[i] << '\0';
}

bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

int Pilrc(int argc, char** argv) {
    if (Mode() == "pilrc-hangs") {
        for (;;) pause();
    }
    if (Mode() == "pilrc-fails") return 1;
    // The real tool reads the script it is named; a wrong name is fatal.
    if (argc != 5 || !Exists(argv[4])) return 1;
    std::ofstream("tSTR03e8.bin", std::ios::binary) << "string table";
    std::ofstream("Tbmp0001.bin", std::ios::binary) << "bitmap";
    return 0;
}

int BuildPrc(int argc, char** argv) {
    if (Mode() == "build-prc-writes-nothing") return 0;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "-t") == 0) first = 3;
    if (argc < first + 3) return 1;
    std::ofstream prc(argv[first], std::ios::binary);
    prc << "PRC";
    for (int i = first + 3; i < argc; ++i) {
        if (!Exists(argv[i])) return 1;
        prc << ' ' << argv[i];
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Record(argc, argv);
    const std::string name = std::string(argv[0]).substr(std::string(argv[0]).rfind('/') + 1);
    if (name == "pilrc") return Pilrc(argc, argv);
    if (name == "build-prc") return BuildPrc(argc, argv);
    if (name == "xdg-open") return Mode() == "xdg-open-fails" ? 4 : 0;
    return 2;
}
