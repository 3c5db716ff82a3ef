#include "platform/display/window/WindowSystem.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>

namespace lumo {

namespace {

bool Set(const char* value) {
    return value != nullptr && *value != '\0';
}

} // namespace

TX11Window X11WindowOf(SDL_Window* SdlWindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(SdlWindow, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return {};
    return TX11Window{info.info.x11.display, info.info.x11.window};
}

bool ChooseVideoDrivers(std::string& Drivers, std::string& Where, std::string& Error) {
    Drivers.clear();
    Where.clear();
    if (Set(std::getenv("SDL_VIDEODRIVER")))
        return true;
    // Only the window systems named in the environment: SDL would otherwise fall back to its
    // invisible off-screen driver and the game would run unseen.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (Set(x11)) {
        Drivers = "x11";
        Where = std::string(" (DISPLAY=") + x11 + ")";
    }
    if (Set(wayland)) {
        Drivers += Drivers.empty() ? "wayland" : ",wayland";
        Where += std::string(" (WAYLAND_DISPLAY=") + wayland + ")";
    }
    if (Drivers.empty()) {
        Error = "cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    return true;
}

} // namespace lumo
