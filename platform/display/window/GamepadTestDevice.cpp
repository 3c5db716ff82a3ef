#include "platform/display/window/GamepadTestDevice.h"

#include <SDL.h>

#include "platform/display/window/Gamepads.h"

namespace lumo {

namespace windowtest {

TVirtualPad::TVirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "virtual test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0)
        return;
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (joystick == nullptr) {
        SDL_JoystickDetachVirtual(index);
        return;
    }
    FJoystick = joystick;
    FInstanceId = SDL_JoystickInstanceID(joystick);
}

TVirtualPad::~TVirtualPad() {
    Unplug();
}

bool TVirtualPad::Set(TPadButton button, bool down) {
    if (FJoystick == nullptr)
        return false;
    return SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(FJoystick), SdlButtonAt(button),
                                        down ? 1 : 0) == 0;
}

void TVirtualPad::Unplug() {
    if (FJoystick == nullptr)
        return;
    SDL_JoystickClose(static_cast<SDL_Joystick*>(FJoystick));
    FJoystick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == FInstanceId) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
}

bool TVirtualPad::AnnounceAgain() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) != FInstanceId)
            continue;
        SDL_Event e{};
        e.type = SDL_CONTROLLERDEVICEADDED;
        e.cdevice.timestamp = SDL_GetTicks();
        e.cdevice.which = i;
        return SDL_PushEvent(&e) == 1;
    }
    return false;
}

const char* LastSdlError() {
    return SDL_GetError();
}

} // namespace windowtest

} // namespace lumo
