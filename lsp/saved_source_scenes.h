#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "lsp/language_features.h"

namespace kora::lsp {

// The scenes of the sources the editor has not opened, as workspace symbols
// list them: each source is read from disk once, and again only when its
// size or modification time changed.
class SavedSourceScenes {
  public:
    // The source's scenes as saved; none when it cannot be read.
    const std::vector<SceneSymbol>& Of(const std::string& source);

  private:
    struct Entry {
        std::uintmax_t Size = 0;
        std::filesystem::file_time_type Time;
        std::vector<SceneSymbol> Scenes;
    };
    std::map<std::string, Entry> entries_;
};

}  // namespace kora::lsp
