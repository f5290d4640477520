#pragma once

namespace kora {

// The window layouts are given in twips; at 96 DPI a pixel is 15 of them.
constexpr int TwipsToPixels(int twips) {
    return twips / 15;
}

}  // namespace kora
