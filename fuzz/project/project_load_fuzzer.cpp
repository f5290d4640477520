// Feeds arbitrary bytes to LoadProject as a project file and checks that a
// project that loads saves back to the same fields.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "project/project.h"
#include "project/project_file.h"
#include "tests/support/scripted_user_interface.h"

namespace {

std::string folder;

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

const std::string& SourcePath() {
    static const std::string source = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kora-fuzz-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        std::atexit(RemoveFolder);
        const std::string path = folder + "/story.txt";
        std::ofstream(path) << "scenario";
        return path;
    }();
    return source;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& source = SourcePath();
    {
        std::ofstream project(source + ".krv", std::ios::binary | std::ios::trunc);
        project.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    kora::ProgramState state;
    kora::InMemoryProjectFields fields;
    kora::InMemorySettingsStore store;
    kora::testing::ScriptedUserInterface ui;  // questions answered No
    kora::ProjectCommands commands(state, fields, store, ui);
    commands.LoadProject(source);
    if (state.CurrentProject.empty()) return 0;

    // Every loaded text came from Shift-JIS, so it saves again, and the saved
    // file loads to the same texts and vertical-writing state.
    const auto bytes = kora::EncodeProjectFile(fields);
    if (!bytes) std::abort();
    kora::InMemoryProjectFields again;
    if (!kora::DecodeProjectFile(*bytes, again)) std::abort();
    for (int i = 1; i <= 10; ++i) {
        const auto field = static_cast<kora::TextField>(i);
        if (again.Text(field) != fields.Text(field)) std::abort();
    }
    if (again.Check(kora::CheckField::Vertical) != fields.Check(kora::CheckField::Vertical)) {
        std::abort();
    }
    return 0;
}
