#pragma once

#include <string>

namespace kora {

// What the person's files are, for the resource compiler's warnings about
// the script made from them: the script's file name, the source and project
// files as shown, and the icon files the fields name.
struct WarningPlaces {
    std::string script_name;
    std::string source_path;
    std::string project_path;
    std::string large_icon;
    std::string small_icon;
};

// A warning line of the resource compiler ("story.txt.RCP:3: warning: ...")
// as the person knows the files, in Japanese: an icon's size at its field of
// the project file, any other warning against the source without the
// script's line. Every other line is returned as it is.
std::string PlacedToolLine(const std::string& line, const WarningPlaces& places);

}  // namespace kora
