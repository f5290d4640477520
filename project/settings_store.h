/*
 * Declares the setting names and the default font text, a per-user store interface that reads and
 * writes texts by application, section and key, and a store backed by a map. Read returns the
 * given fallback only when the key was never written, and Write replaces any earlier value.
 */
#pragma once

#include <map>
#include <string>
#include <tuple>

namespace kora {

inline constexpr const char* kSettingsApplication = "KORA SCENARIO COMPILER";
inline constexpr const char* kSettingsSection = "SETTINGS";
inline constexpr const char* kCurrentFontKey = "CurrentFont";
inline constexpr const char* kCurrentProjectKey = "CurrentProject";
inline constexpr const char* kDefaultFont = "ＭＳ ゴシック";

// The per-user settings store: texts by application, section and key.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual std::string Read(const std::string& application, const std::string& section,
                             const std::string& key, const std::string& fallback) const = 0;
    virtual void Write(const std::string& application, const std::string& section,
                       const std::string& key, const std::string& value) = 0;
};

class InMemorySettingsStore : public SettingsStore {
  public:
    std::string Read(const std::string& application, const std::string& section,
                     const std::string& key, const std::string& fallback) const override {
        // The three names together form the key and are compared exactly; a value written as empty
        // is found and returned as empty, not as the fallback.
        auto found = values.find({application, section, key});
        return found == values.end() ? fallback : found->second;
    }
    void Write(const std::string& application, const std::string& section, const std::string& key,
               const std::string& value) override {
        values[{application, section, key}] = value;
    }
    // Public, so the stored values can be seeded or inspected directly.
    std::map<std::tuple<std::string, std::string, std::string>, std::string> values;
};

}  // namespace kora
