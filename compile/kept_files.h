#pragma once

#include <string>
#include <vector>

#include "file_helpers.h"

namespace kora {

// The user's files that a compile may replace or delete, set aside before
// the compile touches the folder and put back after its clean-up. Each file
// is moved into a hidden holding folder beside it, so the original keeps its
// content, times and permissions untouched, and a copy stands in its place
// while the compile runs, so that the tools still see it.
class KeptFiles {
  public:
    // Sets aside those of the names that exist in folder (ending in the
    // separator). On failure the files already set aside are put back.
    FileStatus Keep(const std::string& folder, const std::vector<std::string>& names);
    // Puts every kept file back under its name, replacing what the compile
    // left there, and removes the holding folder. A file that cannot be put
    // back stays in the holding folder, which then stays too.
    FileStatus Restore();
    const std::string& HoldingFolder() const { return holding_folder_; }

  private:
    std::string folder_;
    std::string holding_folder_;
    std::vector<std::string> kept_;
};

}  // namespace kora
