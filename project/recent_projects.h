#pragma once

#include <string>
#include <vector>

#include "project/settings_store.h"

namespace kora {

// The projects opened or saved last, newest first, kept in the settings
// store beside the current project and font, under their own section.
inline constexpr const char* kRecentProjectsSection = "RECENT PROJECTS";
inline constexpr size_t kRecentProjectLimit = 5;

class RecentProjects {
  public:
    explicit RecentProjects(SettingsStore& store) : store_(store) {}

    // The source paths, newest first; at most kRecentProjectLimit.
    std::vector<std::string> List() const;
    // Puts the source path first, drops an older entry of the same path and
    // the oldest beyond the limit, and writes the list back. An empty path
    // changes nothing.
    void Add(const std::string& source_path);

  private:
    SettingsStore& store_;
};

}  // namespace kora
