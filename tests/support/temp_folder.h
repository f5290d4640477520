#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>

namespace kora::testing {

// A fresh folder for one test, removed with everything in it at the end.
class TempFolder {
  public:
    TempFolder() {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        std::random_device random;
        for (;;) {
            path_ = base / ("kora-test-" + std::to_string(random() % 1000000000));
            // False when the name is taken: another one is tried.
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder path with the system's trailing separator.
    std::string Path() const {
        return path_.string() + static_cast<char>(std::filesystem::path::preferred_separator);
    }
    std::string Path(const std::string& relative) const { return Path() + relative; }

  private:
    std::filesystem::path path_;
};

// A path written in UTF-8, as the tests write them, for the file system:
// Windows would otherwise read a narrow path in its own code page.
inline std::filesystem::path PathFromUtf8(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(PathFromUtf8(path), std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Every file below a folder (hidden ones too) with its content, by relative
// path with '/' between its parts on every system.
inline std::map<std::string, std::string> FolderContents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string relative =
            std::filesystem::relative(entry.path(), folder).generic_string();
        contents[relative] = entry.is_directory() ? "<folder>" : ReadFile(entry.path().string());
    }
    return contents;
}

// Restores the current folder, which a compile changes, when a test ends.
class CurrentFolderGuard {
  public:
    CurrentFolderGuard() : saved_(std::filesystem::current_path()) {}
    ~CurrentFolderGuard() {
        std::error_code ignored;
        std::filesystem::current_path(saved_, ignored);
    }

  private:
    std::filesystem::path saved_;
};

}  // namespace kora::testing
