#include "platform/display/window/WindowSystem.h"

namespace lumo {

TX11Window X11WindowOf(SDL_Window*) {
    return {};
}

bool ChooseVideoDrivers(std::string& Drivers, std::string& Where, std::string&) {
    // Windows has one window system, always there: SDL picks its driver.
    Drivers.clear();
    Where.clear();
    return true;
}

} // namespace lumo
