#include "platform/display/window/Fullscreen.h"

#include "platform/display/DisplayBackend.h"

namespace lumo {

SDL_Rect TFullscreen::DisplayBounds(SDL_Window* window, int32_t scale) {
    const int index = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) != 0)
        return SDL_Rect{0, 0, kDisplayWidth * scale, kDisplayHeight * scale};
    return bounds;
}

void TFullscreen::CreationPlace(int32_t scale, Uint32& flags, SDL_Rect& place) const {
    place = SDL_Rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDisplayWidth * scale,
                     kDisplayHeight * scale};
    if (FOn && FOwn)
        place = DisplayBounds(nullptr, scale);
    else if (FOn)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void TFullscreen::Toggle(SDL_Window* window, int32_t scale) {
    if (!FOn) {
        // Where the player left the window, to put it back there when full screen ends.
        SDL_GetWindowPosition(window, &FWindowedPlace.x, &FWindowedPlace.y);
        SDL_GetWindowSize(window, &FWindowedPlace.w, &FWindowedPlace.h);
        FHasWindowedPlace = true;
    }
    FOn = !FOn;
    if (FOn && FOwn) {
        const SDL_Rect b = DisplayBounds(window, scale);
        SDL_SetWindowPosition(window, b.x, b.y);
        SDL_SetWindowSize(window, b.w, b.h);
        SDL_RaiseWindow(window);
    } else if (FOn) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        if (!FOwn)
            SDL_SetWindowFullscreen(window, 0);
        if (FHasWindowedPlace && !FOwn) {
            // The window manager puts the window back where it was before full screen; a place
            // given again here would be taken as the frame's and move it down by the title bar
            // under some of them.
        } else if (FHasWindowedPlace) {
            SDL_SetWindowSize(window, FWindowedPlace.w, FWindowedPlace.h);
            SDL_SetWindowPosition(window, FWindowedPlace.x, FWindowedPlace.y);
        } else {
            SDL_SetWindowSize(window, kDisplayWidth * scale, kDisplayHeight * scale);
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
}

} // namespace lumo
