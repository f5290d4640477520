// Feeds arbitrary bytes as a scenario through a whole translation run. Every
// input must end as a script or as a log line and a code: no crash, no hang.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "translator.h"

namespace {

class NullHost : public kora::TranslatorHost {
  public:
    void ClearLog() override {}
    void AppendLogLine(const std::string&) override {}
};

// Never destroyed: the exit handler that removes it runs after static destructors.
const std::filesystem::path& ScratchFolder() {
    static const auto* folder = [] {
        auto* path =
            new std::filesystem::path(std::filesystem::temp_directory_path() /
                                      ("kora-translate-fuzz-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*path);
        for (const char* image : {"a.bmp", "b.bmp"}) std::ofstream(*path / image) << "BM";
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return path;
    }();
    return *folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string source = (ScratchFolder() / "story.txt").string();
    std::ofstream(source, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    NullHost host;
    kora::Translator translator(host);
    kora::CompileSettings settings;
    settings.IsVertical = size > 0 && (data[0] & 1);
    settings.IsBusy = true;
    translator.TranslateScenario(source, settings);
    if (settings.IsBusy) std::abort();
    if (translator.ErrorRisen != 0 && translator.LogText.empty()) std::abort();
    return 0;
}
