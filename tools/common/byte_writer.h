#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kora::tools {

// Appends numbers in the byte order of Palm OS (big-endian) to a growing
// byte string. Resources and PRC files are built with it.
class ByteWriter {
  public:
    void AppendU8(uint32_t value) { bytes_.push_back(static_cast<char>(value & 0xFF)); }
    void AppendU16(uint32_t value) {
        AppendU8(value >> 8);
        AppendU8(value);
    }
    void AppendU32(uint32_t value) {
        AppendU16(value >> 16);
        AppendU16(value);
    }
    void AppendBytes(std::string_view bytes) { bytes_.append(bytes); }
    void AppendZeros(size_t count) { bytes_.append(count, '\0'); }
    // Text in resources is the script's bytes followed by one zero byte.
    void AppendCString(std::string_view text) {
        AppendBytes(text);
        AppendU8(0);
    }
    void PadToEven() {
        if (bytes_.size() % 2 != 0) AppendU8(0);
    }
    void PadToMultipleOf4() {
        while (bytes_.size() % 4 != 0) AppendU8(0);
    }
    void PutU16At(size_t offset, uint32_t value) {
        bytes_[offset] = static_cast<char>((value >> 8) & 0xFF);
        bytes_[offset + 1] = static_cast<char>(value & 0xFF);
    }
    void PutU32At(size_t offset, uint32_t value) {
        PutU16At(offset, value >> 16);
        PutU16At(offset + 2, value & 0xFFFF);
    }

    size_t Size() const { return bytes_.size(); }
    const std::string& Bytes() const { return bytes_; }
    std::string Take() { return std::move(bytes_); }

  private:
    std::string bytes_;
};

}  // namespace kora::tools
