#pragma once

#include <string>

class QWidget;

namespace kora {

// Sets the font name of every control of the window to font_name, in the
// window's control order, keeping each control's size and style.
void ApplyFontToControls(QWidget& window, const std::string& font_name);

}  // namespace kora
