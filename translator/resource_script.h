#pragma once

#include <string>

namespace kora {

// Builders of the script's image lines; texts are UTF-8.
std::string LargeIconLine(const std::string& file);
std::string SmallIconLine(const std::string& file);
std::string BitmapLine(int number, const std::string& file, int bitmap_mode);

}  // namespace kora
