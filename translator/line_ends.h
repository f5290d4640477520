#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace kora {

// Where each line of a text ends: at its first CR or LF, or at the end of
// the text. The next CR and the next LF found are kept until a line passes
// them, so the text is searched once for each, however its lines end: a
// text of bare CRs never searches its whole length again for an LF.
class LineEnds {
  public:
    explicit LineEnds(std::string_view text) : text_(text) {}
    size_t EndOf(size_t start) {
        if (next_cr_ == kUnknown || next_cr_ < start) next_cr_ = Next('\r', start);
        if (next_lf_ == kUnknown || next_lf_ < start) next_lf_ = Next('\n', start);
        return std::min(next_cr_, next_lf_);
    }

  private:
    size_t Next(char c, size_t start) const { return std::min(text_.find(c, start), text_.size()); }

    static constexpr size_t kUnknown = static_cast<size_t>(-1);
    std::string_view text_;
    size_t next_cr_ = kUnknown;
    size_t next_lf_ = kUnknown;
};

}  // namespace kora
