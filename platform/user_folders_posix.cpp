#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/program_layout.h"

namespace kora {

namespace {

// The home folder without a trailing separator ("" for "/"); nullopt when
// unknown.
std::optional<std::string> HomeFolder() {
    std::string home;
    if (const char* variable = std::getenv("HOME"); variable != nullptr && variable[0] == '/') {
        home = variable;
    } else if (const passwd* user = getpwuid(getuid());
               user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/') {
        home = user->pw_dir;
    } else {
        return std::nullopt;
    }
    while (!home.empty() && home.back() == '/') home.pop_back();
    return home;
}

// $VARIABLE when it is an absolute path, otherwise the home folder's
// fallback; a relative value is invalid and ignored, as the base-directory
// rules say. Empty when neither is known.
std::string BaseFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') return value;
    const std::optional<std::string> home = HomeFolder();
    return home ? *home + fallback : std::string();
}

}  // namespace

std::string UserDataFolder() {
    const std::string base = BaseFolder("XDG_DATA_HOME", "/.local/share");
    return base.empty() ? base : base + "/kora";
}

std::string UserCacheFolder() {
    return BaseFolder("XDG_CACHE_HOME", "/.cache");
}

std::string UserSettingsLocation(const std::string& application) {
    const std::string base = BaseFolder("XDG_CONFIG_HOME", "/.config");
    return base.empty() ? base : base + "/" + application + ".ini";
}

}  // namespace kora
