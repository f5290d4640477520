#pragma once

#include <string>

namespace kora {

// The values a compile captures from the project fields and the translation
// and the tool run read. Texts are UTF-8; ScenarioName, AuthorName and
// CreationDate arrive already escaped with EscapeBackslashBytes.
struct CompileSettings {
    std::string ScenarioName;
    std::string AuthorName;
    std::string CreationDate;
    std::string PalmName;
    bool UseLargeIcon = false;
    std::string LargeIconFile;
    bool UseTitlePicture = false;
    std::string TitlePictureFile;
    std::string SmallIconFile;
    int BitmapMode = 3;  // 3: 8-bit colour, 4: 16-bit colour
    bool IsVertical = false;
    std::string FontFolder;
    bool IsDataDatabase = false;
};

}  // namespace kora
