#pragma once

#include <cstdint>
#include <string_view>

#include "check/scenario_traps.h"
#include "translator/source_line_observer.h"

namespace kora {

// Hands the lines a reader reads to a trap search, so that a check or a
// build reads its source once for the scenario and for the traps.
class TrapLines : public SourceLineObserver {
  public:
    explicit TrapLines(TrapSearch& search) : search_(search) {}
    void Line(int32_t number, std::string_view shift_jis_line) override {
        search_.Line(number, shift_jis_line);
    }
    void Utf8Line(int32_t number, std::string_view utf8_line) override {
        search_.Utf8Line(number, utf8_line);
    }

  private:
    TrapSearch& search_;
};

}  // namespace kora
