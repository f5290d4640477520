// Feeds arbitrary bytes to pilrc's BMP reader and encodes whatever it
// accepts at every Palm depth, compressed and not.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/pilrc/bitmap_encoder.h"
#include "tools/pilrc/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    auto image = kora::pilrc::ReadBmp(file);
    if (!image.IsOk()) return 0;
    for (int depth : {1, 2, 4, 8, 16}) {
        kora::pilrc::BitmapOptions options;
        options.depth = depth;
        options.compression = depth % 2 == 0 ? kora::pilrc::Compression::kIfSmaller
                                             : kora::pilrc::Compression::kAlways;
        (void)kora::pilrc::EncodeBitmap(image.Value(), options);
    }
    return 0;
}
