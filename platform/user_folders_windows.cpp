// Windows side of the user's data folder. Not built on our machines; kept
// small so that it can be checked by reading.
#include <cwchar>
#include <filesystem>
#include <string>

#include "platform/native_path.h"
#include "platform/program_layout.h"

namespace kora {

std::string UserDataFolder() {
    const wchar_t* app_data = _wgetenv(L"APPDATA");
    if (app_data == nullptr || app_data[0] == L'\0') return {};
    return Utf8Path(std::filesystem::path(app_data) / L"kora");
}

std::string UserSettingsLocation(const std::string& application) {
    return "HKEY_CURRENT_USER\\Software\\" + application;
}

}  // namespace kora
