#pragma once

#include <string>

namespace kora::cli {

// What `korac new` writes when the source or the pictures of a new project
// do not exist yet, so that the first build works before the author has
// written or drawn anything.

// A small scenario in Shift-JIS with CR LF line ends: two scenes and a
// choice between them.
std::string StarterScenario();

// The pictures a project needs, as 24-bit Windows BMP files: the large icon
// (32x32), the small icon (15x9) and the title picture (160x160).
enum class StarterPicture { kLargeIcon, kSmallIcon, kTitle };
std::string StarterPictureBmp(StarterPicture which);

}  // namespace kora::cli
