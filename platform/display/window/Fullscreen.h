#pragma once
// Full screen and back. Where a window manager runs, SDL's desktop full screen, and going back
// leaves the window's place to the manager, which remembers it. On a bare X server nothing would
// answer SDL's request: full screen is then a window covering the display, placed by us, and the
// window's place and size are given back by us too.
#include <cstdint>

#include "platform/display/window/SdlHandles.h"

namespace lumo {

class TFullscreen {
public:
    // On: the window starts full screen. Own: no window manager, full screen is ours to make.
    void Start(bool on, bool own) {
        FOn = on;
        FOwn = own;
    }
    bool On() const { return FOn; }

    // The flags and the place of the new window at a window scale.
    void CreationPlace(int32_t scale, Uint32& flags, SDL_Rect& place) const;
    // Switches between full screen and a window.
    void Toggle(SDL_Window* window, int32_t scale);

private:
    static SDL_Rect DisplayBounds(SDL_Window* window, int32_t scale);

    bool FOn = true;
    bool FOwn = false;
    // The window's place and size as a window, given back when full screen ends.
    bool FHasWindowedPlace = false;
    SDL_Rect FWindowedPlace{};
};

} // namespace lumo
