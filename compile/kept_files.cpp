/*
 * Sets a compile's user files aside and puts them back. Keep moves each existing file into a
 * holding folder made on first need, then copies it back to its place. Restore renames each kept
 * file back into the folder Keep stored.
 */
#include "kept_files.h"

#include <algorithm>

namespace kora {

FileStatus KeptFiles::Keep(const std::string& folder, const std::vector<std::string>& names) {
    folder_ = folder;
    for (const std::string& name : names) {
        // Names already kept, by this call or an earlier one, are skipped, so Keep may run again.
        if (std::find(kept_.begin(), kept_.end(), name) != kept_.end()) continue;
        const std::string original = folder + name;
        if (!FileExists(original)) continue;
        if (holding_folder_.empty()) {
            if (FileStatus made = MakeHoldingFolder(folder, holding_folder_); !made) return made;
        }
        const std::string kept = holding_folder_ + name;
        if (FileStatus moved = RenameFile(original, kept); !moved) {
            moved.failure.path = original;
            Restore();
            return moved;
        }
        // Recorded before the copy, so a failed copy still lets Restore move the original back.
        kept_.push_back(name);
        if (FileStatus copied = CopyOneFile(kept, original); !copied) {
            copied.failure.path = original;
            Restore();
            return copied;
        }
    }
    return {};
}

FileStatus KeptFiles::Restore() {
    FileStatus first_failure;
    std::vector<std::string> not_restored;
    for (const std::string& name : kept_) {
        FileStatus restored = RenameFile(holding_folder_ + name, folder_ + name);
        if (!restored) {
            not_restored.push_back(name);
            if (first_failure) first_failure = restored;
        }
    }
    // Files that could not go back stay listed and keep the holding folder, so a later Restore can
    // try them again.
    kept_ = not_restored;
    if (kept_.empty() && !holding_folder_.empty()) {
        RemoveEmptyFolder(holding_folder_);
        holding_folder_.clear();
    }
    return first_failure;
}

}  // namespace kora
