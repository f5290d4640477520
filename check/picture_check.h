#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/file_helpers.h"
#include "translator/compile_settings.h"
#include "translator/scenario.h"

namespace kora {

// How the script names a picture, which decides how it is encoded.
enum class PictureUse { kPicture, kLayer, kTitle, kLargeIcon, kSmallIcon };

// The screen of the handheld, in pixels.
inline constexpr int kScreenSide = 160;
// The most bytes one resource of a PRC may hold.
inline constexpr size_t kResourceByteLimit = 65535;

struct PictureFacts {
    int Width = 0;
    int Height = 0;
    size_t ResourceBytes = 0;
};

// How the picture checks reach the files: whether a file exists, and its
// bytes block by block. SystemPictureFiles() is the file system itself; the
// compile passes its own file layer.
struct PictureFiles {
    std::function<bool(const std::string& path)> exists;
    std::function<FileStatus(const std::string& path, const BlockReader& take)> read;
};
const PictureFiles& SystemPictureFiles();

// Reads and encodes the picture file (path UTF-8) as the resource compiler
// will for the use and the colour mode (3: 8-bit, 4: 16-bit), and returns
// what keeps it from building: a file that is not a BMP, a form the reader
// refuses, a resource over 64 KB; and a warning for a picture larger than
// the screen. The findings name the picture as shown; their places are left
// to the caller. facts receives the size when the picture was read.
std::vector<Diagnostic> CheckPictureFile(const std::string& path, const std::string& shown,
                                         PictureUse use, int bitmap_mode,
                                         PictureFacts* facts = nullptr,
                                         const PictureFiles& files = SystemPictureFiles());

// What CheckPictureFile found, kept per file, name shown, use and colour
// mode, and judged again only when the file's size or modification time
// changed: a checker that runs for long (the language server, on every edit)
// keeps one across checks. Without one, every check opens every file.
class PictureJudgements {
  public:
    std::vector<Diagnostic> Judge(const std::string& path, const std::string& shown, PictureUse use,
                                  int bitmap_mode, PictureFacts* facts);

  private:
    struct Judgement {
        std::uintmax_t Size = 0;
        std::filesystem::file_time_type Time;
        std::vector<Diagnostic> Findings;
        PictureFacts Facts;
    };
    std::map<std::tuple<std::string, std::string, PictureUse, int>, Judgement> judged_;
};

// Every picture and layer of the scenario that lies in the folder, each file
// opened and encoded once (or as judgements remember it), its findings at its
// first use; and every layer use placed wholly off the screen.
std::vector<Diagnostic> CheckScenarioPictures(const Scenario& scenario,
                                              const std::filesystem::path& folder, int bitmap_mode,
                                              const PictureFiles& files = SystemPictureFiles(),
                                              PictureJudgements* judgements = nullptr);

// The sizes the handheld's launcher shows its icons at.
inline constexpr int kLargeIconSide = 32;
inline constexpr int kSmallIconWidth = 15;
inline constexpr int kSmallIconHeight = 9;

// The warning for an icon of another size than the launcher's: the field,
// the file, the size found and the size expected. Its place is left to the
// caller.
Diagnostic IconSizeWarning(PictureUse use, const std::string& file, int width, int height);

// The name of the project field that names a picture of the use
// ("アイコン(大)"); "画像" for a picture of the scenario.
const char* PictureFieldName(PictureUse use);

// The icons and the title picture the settings name, those that lie in the
// folder (a missing one is a finding of the compile checks). With in_project
// each finding stands at its field's line of the project file. Each finding
// names its field; an icon of another size than the launcher's, and a title
// picture larger than the screen, are warnings.
std::vector<Diagnostic> CheckSettingPictures(const CompileSettings& settings,
                                             const std::filesystem::path& folder, bool in_project,
                                             const PictureFiles& files = SystemPictureFiles(),
                                             PictureJudgements* judgements = nullptr);

}  // namespace kora
