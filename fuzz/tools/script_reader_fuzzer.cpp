// Feeds arbitrary bytes to pilrc's script reader. Every picture name reads
// as one small valid BMP, so bitmap statements reach the encoders too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/pilrc/script_reader.h"

namespace {

std::string SmallBmp() {
    // 3x2, 24 bits, bottom-up: rows of 12 bytes (9 + 3 padding).
    std::string file = "BM";
    const auto put = [&file](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    put(54 + 24, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(3, 4);
    put(2, 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(24, 4);
    put(0, 4);
    put(0, 4);
    put(0, 4);
    put(0, 4);
    for (int i = 0; i < 24; ++i) file.push_back(static_cast<char>(i * 37));
    return file;
}

class DiscardingHost : public kora::pilrc::ScriptHost {
  public:
    kora::tools::Result<std::string> ReadPictureFile(std::string_view name) override {
        if (name.empty()) return kora::tools::Error{"no name"};
        return picture_;
    }
    void Warn(int, std::string_view) override {}
    kora::tools::Status AddResource(kora::pilrc::Resource, int) override {
        return kora::tools::Status::Ok();
    }

  private:
    std::string picture_ = SmallBmp();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    DiscardingHost host;
    kora::pilrc::ScriptOptions options;
    options.japanese = size % 2 == 0;
    options.languages = {"JAPAN"};
    (void)kora::pilrc::ReadScript(script, options, host);
    return 0;
}
