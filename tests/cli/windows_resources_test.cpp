// What Windows reads from korac.exe before running it: the manifest (long
// paths, the supported Windows versions, no elevation) and the version
// resource with the project's version.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/native_path.h"
#include "version.h"

namespace kora::testing {
namespace {

// Loads the program as data, so none of its code runs, and copies out resource ID 1 of type 24,
// RT_MANIFEST, the manifest Windows reads for an executable. If the program cannot be loaded or
// has no manifest, the text is empty and every part check below fails, printing it.
std::string ManifestOf(const std::wstring& program) {
    const HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return "";
    std::string text;
    if (HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        const HGLOBAL loaded = LoadResource(module, found);
        text.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found));
    }
    FreeLibrary(module);
    return text;
}

TEST(WindowsResourcesTest, KoracHasItsManifestAndVersion) {
    const std::wstring korac = NativePath(KORA_KORAC).wstring();
    const std::string manifest = ManifestOf(korac);
    for (const char* part : {"<longPathAware", ">true</longPathAware>",
                             "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", "level=\"asInvoker\""}) {
        EXPECT_NE(manifest.find(part), std::string::npos) << part << " in\n" << manifest;
    }

    DWORD ignored = 0;
    // The second argument receives a value the API requires but the test does not use.
    const DWORD size = GetFileVersionInfoSizeW(korac.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(korac.c_str(), 0, size, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Major, minor and patch come from the high and low words of the most significant half and the
    // high word of the least significant half; a fourth part is not compared.
    const std::string version = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(version, VersionText());
}

}  // namespace
}  // namespace kora::testing
