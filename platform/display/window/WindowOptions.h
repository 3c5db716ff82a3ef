#pragma once
/// \file
/// How the window backend shows the game: the command line fills this in.
#include <cstdint>
#include <string>

namespace lumo {

/// The window backend's settings.
struct TWindowOptions {
    /// Desktop full screen (the default) or a window; Alt+Enter toggles at any time.
    bool Fullscreen = true;
    /// Size of the window as a whole factor of the picture, 1 to 8; 0 picks the largest factor
    /// that fits the desktop.
    int32_t Scale = 0;
    /// Scale only by whole factors (sharp, even pixels) and leave black bars around.
    bool IntegerScaling = false;
    /// The window's and the error dialog's title; empty, the program's title from its facts.
    /// Forms' captions are not used: they are the form designer's, not the player's.
    std::string Title;
    /// The window's class (X11 WM_CLASS, Wayland app id); empty, the program's app id from its
    /// facts.
    std::string WindowClass;
};

} // namespace lumo
