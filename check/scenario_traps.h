#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "translator/scenario.h"

namespace kora {

// Mistakes that translate without an error yet never do what the author
// meant, found in the source's lines and the scenario read from them:
// - no scene at all (nothing would be written): an error, at the first
//   text line when there is text before any label;
// - a command line indented with blanks, which is shown as story text;
// - story text after #END, #JUMP or #RETURN in the same scene, which can
//   never be shown (at its first line);
// - a scene that jumps to itself, or a cycle of scenes, with no text, wait,
//   choice or tap area on the way: an endless loop on the handheld, told at
//   the jump that closes it.
// - a full-width blank between the name and the value of a #DEFINE, which
//   makes both one name.
// A source refused as UTF-16 has no traps: its one error is the finding.
//
// The search is fed the source line by line, in order, as its reader splits
// it (at CR LF, a CR alone or an LF alone; lines counted from 1, each
// without its end), so that whoever reads the lines anyway can feed it on
// the way. It works on the bytes: only the few lines it keeps something of
// are read as characters. A line that is no Shift-JIS (or holds a NUL byte)
// is no story text and no command. A source read as UTF-8 (after its
// byte-order mark) feeds Utf8Line instead.
class TrapSearch {
  public:
    void Line(int32_t number, std::string_view shift_jis_line);
    void Utf8Line(int32_t number, std::string_view utf8_line);

    // The findings, in the order of their lines, then the loops and the
    // definitions. The scenario is the one read from the same lines.
    std::vector<Diagnostic> Finish(const Scenario& scenario);

  private:
    enum class Encoding { kShiftJis, kUtf8 };
    enum class Event : uint8_t { kIndented, kEnder, kText, kWait };
    struct Mark {
        int32_t Line;
        Event What;
        uint32_t Index;  // into indented_ or enders_
    };

    void AnyLine(int32_t number, std::string_view line, Encoding encoding);

    std::vector<Mark> marks_;
    std::vector<Diagnostic> indented_;
    std::vector<std::string> enders_;  // each as written after "#", UTF-8
    // An #END, #JUMP or #RETURN has been read since the last line of text.
    bool ended_ = false;
};

// The wrapper for a whole source: splits it into lines and feeds them.
std::vector<Diagnostic> ScenarioTraps(const Scenario& scenario, std::string_view source);

// The reader's finding, or, for a name in text that no definition bears
// because a #DEFINE joined it to its value with a full-width blank, the same
// finding pointing back to that #DEFINE line.
Diagnostic PointedBackToDefinition(const Scenario& scenario, Diagnostic finding);

}  // namespace kora
