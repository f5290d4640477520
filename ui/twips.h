#pragma once

namespace kora {

// The windows are designed in twips; at 96 DPI a pixel is 15 of them.
constexpr int TwipsToPixels(int twips) {
    return twips / 15;
}

}  // namespace kora
