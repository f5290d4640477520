#pragma once

#include <cstdint>
#include <string_view>

namespace kora {

// Sees each line of a source as the reader splits it, once, in order: its
// number from 1 and its bytes as read, without the line's end, whether the
// reader can read them or not. A source read as UTF-8 (after its byte-order
// mark) hands its lines to Utf8Line instead. A reading that stops early
// shows the lines up to the one that stopped it.
class SourceLineObserver {
  public:
    virtual ~SourceLineObserver() = default;
    virtual void Line(int32_t number, std::string_view shift_jis_line) = 0;
    virtual void Utf8Line(int32_t number, std::string_view utf8_line) = 0;
};

}  // namespace kora
