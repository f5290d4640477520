/*
 * Stores the recent-project list in the settings store as keys 1 to kRecentProjectLimit under
 * their own section; List reads the keys back and Add rewrites all of them.
 */
#include "project/recent_projects.h"

#include <algorithm>

namespace kora {
namespace {

// Keys are 1-based: index 0 is stored under "1".
std::string Key(size_t index) {
    return std::to_string(index + 1);
}

}  // namespace

std::vector<std::string> RecentProjects::List() const {
    std::vector<std::string> paths;
    for (size_t i = 0; i < kRecentProjectLimit; ++i) {
        std::string path = store_.Read(kSettingsApplication, kRecentProjectsSection, Key(i), "");
        // Empty slots and repeated paths are skipped, so gaps in the stored keys close up in the
        // list.
        if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end())
            paths.push_back(std::move(path));
    }
    return paths;
}

void RecentProjects::Add(const std::string& source_path) {
    if (source_path.empty()) return;
    std::vector<std::string> paths = List();
    // The path is already newest, so nothing is written.
    if (!paths.empty() && paths.front() == source_path) return;
    paths.erase(std::remove(paths.begin(), paths.end(), source_path), paths.end());
    paths.insert(paths.begin(), source_path);
    if (paths.size() > kRecentProjectLimit) paths.resize(kRecentProjectLimit);
    // Every slot is written, unused ones as empty text, so a shorter list leaves no stale entry
    // behind.
    for (size_t i = 0; i < kRecentProjectLimit; ++i) {
        store_.Write(kSettingsApplication, kRecentProjectsSection, Key(i),
                     i < paths.size() ? paths[i] : "");
    }
}

}  // namespace kora
