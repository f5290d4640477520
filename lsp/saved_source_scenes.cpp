/*
 * Serves the scenes of a source file read from disk. Results are cached by path and reused while
 * the file's size and modification time match the cached entry. A file whose size, time or
 * contents cannot be read loses its entry and yields an empty list.
 */
#include "lsp/saved_source_scenes.h"

#include "lsp/file_uri.h"
#include "platform/file_helpers.h"
#include "platform/native_path.h"
#include "platform/shift_jis.h"
#include "translator/scenario.h"

namespace kora::lsp {

const std::vector<SceneSymbol>& SavedSourceScenes::Of(const std::string& source) {
    static const std::vector<SceneSymbol> kNone;
    const std::filesystem::path path = NativePath(source);
    std::error_code size_error, time_error;
    const std::uintmax_t size = std::filesystem::file_size(path, size_error);
    const auto time = std::filesystem::last_write_time(path, time_error);
    if (size_error || time_error) {
        entries_.erase(source);
        return kNone;
    }
    if (const auto found = entries_.find(source);
        found != entries_.end() && found->second.Size == size && found->second.Time == time)
        return found->second.Scenes;

    std::string bytes;
    if (!ReadWholeFile(source, bytes)) {
        entries_.erase(source);
        return kNone;
    }
    ReadOptions options;
    options.ImageFolder = path.parent_path();
    const Scenario model = ReadScenario(bytes, options);
    // The scenes come from the scenario read from the raw bytes. The document passed alongside is
    // their UTF-8 form, which is empty when the bytes do not convert from Shift-JIS.
    const auto utf8 = ShiftJisToUtf8(bytes);
    Entry& entry = entries_[source];
    entry =
        Entry{size, time,
              SceneSymbols(UriFromPath(source), TextDocument(utf8.value_or(std::string())), model)};
    return entry.Scenes;
}

}  // namespace kora::lsp
