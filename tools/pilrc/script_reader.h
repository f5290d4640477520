#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/common/result.h"
#include "tools/pilrc/resource.h"

namespace kora::pilrc {

struct ScriptOptions {
    // -Fj: measure AUTO widths with double-byte Shift-JIS characters as
    // units. It does not change how strings are read.
    bool japanese = false;
    // -L: the languages whose TRANSLATION blocks are active.
    std::vector<std::string> languages;
};

// What the script reader needs from outside: picture files, a place for
// warnings, and somewhere to put each finished resource. The reader itself
// touches no file, so it can run on bytes in memory.
class ScriptHost {
  public:
    virtual ~ScriptHost() = default;
    // `name` is the file name exactly as the script spells it (Shift-JIS).
    virtual tools::Result<std::string> ReadPictureFile(std::string_view name) = 0;
    // How to show a script file name in a message.
    virtual std::string DisplayName(std::string_view name) { return std::string(name); }
    virtual void Warn(int line, std::string_view message) = 0;
    // Called once per resource, in script order.
    virtual tools::Status AddResource(Resource resource, int line) = 0;
};

// Compiles a whole resource script. Stops at the first error, which carries
// the line it belongs to.
tools::Status ReadScript(std::string_view script, const ScriptOptions& options, ScriptHost& host);

}  // namespace kora::pilrc
