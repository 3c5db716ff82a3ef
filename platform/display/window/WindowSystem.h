#pragma once
// What the window backend asks of the window system under SDL, in one form for X11 and Wayland
// (WindowSystemUnix.cpp) and one for Windows (WindowSystemWindows.cpp), so that neither the
// backend nor its callers ask which system it is.
#include <string>

struct SDL_Window;

namespace lumo {

// The X connection and window behind an SDL window; null on other window systems.
struct TX11Window {
    void* Display = nullptr;
    unsigned long Window = 0;
};
TX11Window X11WindowOf(SDL_Window* SdlWindow);

// The SDL video drivers to ask for ("": SDL's own choice, or the user's SDL_VIDEODRIVER) and,
// for messages, where they were told to look. False with Error when there is no display to
// open; Windows always has its own.
bool ChooseVideoDrivers(std::string& Drivers, std::string& Where, std::string& Error);

} // namespace lumo
