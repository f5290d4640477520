// Feeds arbitrary bytes as a scenario through a whole translation, in
// memory: the reading that stops at the first error, then the script made in
// the reader's item buffer as the translation makes it. Every input must end
// as a script or as a stop with its code and words: no crash, no hang.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "translator/scenario_reader.h"
#include "translator/script_writer.h"

namespace {

// The pictures the inputs may name. Never destroyed: the exit handler that
// removes it runs after static destructors.
const std::filesystem::path& ImageFolder() {
    static const auto* folder = [] {
        auto* path =
            new std::filesystem::path(std::filesystem::temp_directory_path() /
                                      ("kora-translate-fuzz-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*path);
        for (const char* image : {"a.bmp", "b.bmp", "B.BMP"}) std::ofstream(*path / image) << "BM";
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ImageFolder(), ignored);
        });
        return path;
    }();
    return *folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kora::CompileSettings settings;
    settings.IsVertical = size > 0 && (data[0] & 1);
    kora::ReadOptions options;
    options.ImageFolder = ImageFolder();
    options.IsVertical = settings.IsVertical;
    options.StopAtFirstError = true;
    kora::ScenarioReader reader(options);
    reader.Read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (reader.Stopped) {
        // A stopped reading always says why.
        if (reader.Stopped->Code == 0 || reader.Stopped->Text.empty()) std::abort();
        return 0;
    }
    // Made in place, the script is the one written from the model as it stands.
    const kora::ScriptWriter writer(settings);
    const kora::WrittenScript written = writer.Write(reader.Model);
    const kora::WrittenScript taken = writer.Take(reader.Model);
    if (taken.Bytes != written.Bytes || taken.FailedScene != written.FailedScene) std::abort();
    return 0;
}
