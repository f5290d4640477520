#pragma once

#include <string>
#include <string_view>

namespace kora {

// Why the resource compiler's BMP reader refuses a file, in Japanese, and
// how to mend it. An RLE-compressed BMP (the default of some converters for
// 8-bit pictures) and an OS/2 BMP are named as such, with how to save the
// picture again; the other reasons are those of the reader.
struct BmpReason {
    std::string message;  // follows "画像「NAME」は"
    std::string hint;
};
BmpReason JapaneseBmpReason(std::string_view file, std::string_view reader_message);

}  // namespace kora
