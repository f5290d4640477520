#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/staged_file.h"
#include "tools/pilrc/script_reader.h"

namespace kora::pilrc {

// The script host of the command-line tool. Picture names are Shift-JIS and
// are looked up in the current folder, then in each -I folder. Resources are
// written under temporary names and only renamed to "TYPE1234.bin" once the
// whole script has compiled, so a failed run leaves no new or partial file.
class FileScriptHost : public ScriptHost {
  public:
    // Paths are UTF-8 text.
    FileScriptHost(std::string script_path, std::vector<std::string> include_folders,
                   std::string output_folder);

    tools::Result<std::string> ReadPictureFile(std::string_view name) override;
    std::string DisplayName(std::string_view name) override;
    void Warn(int line, std::string_view message) override;
    tools::Status AddResource(Resource resource, int line) override;

    // Renames every staged resource into place, in script order.
    tools::Status Commit();

  private:
    std::string script_path_;
    std::vector<std::string> include_folders_;
    std::string output_folder_;
    std::vector<StagedFile> staged_;
    std::map<std::string, size_t> staged_index_;
};

}  // namespace kora::pilrc
