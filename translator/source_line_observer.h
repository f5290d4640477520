#pragma once

#include <cstdint>
#include <string_view>

namespace kora {

// Sees each line of a source as the reader reads it, once, in order: its
// number from 1 and its Shift-JIS bytes without the line's end (a UTF-8
// source's line turned into Shift-JIS). A line the reader cannot read (a NUL
// byte, bytes that are no Shift-JIS or UTF-8, a character Shift-JIS lacks)
// is seen empty. A reading that stops early shows the lines up to the one
// that stopped it.
class SourceLineObserver {
  public:
    virtual ~SourceLineObserver() = default;
    virtual void Line(int32_t number, std::string_view shift_jis_line) = 0;
};

}  // namespace kora
