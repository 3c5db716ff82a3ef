#pragma once
// How the window backend shows the game: the command line fills this in.
#include <cstdint>

struct TWindowOptions {
    // Desktop full screen (the default) or a window; Alt+Enter toggles at any time.
    bool Fullscreen = true;
    // Size of the window as a whole factor of the picture, 1 to 8; 0 picks the largest factor
    // that fits the desktop.
    int32_t Scale = 0;
    // Scale only by whole factors (sharp, even pixels) and leave black bars around.
    bool IntegerScaling = false;
};
