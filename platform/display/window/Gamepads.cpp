#include "platform/display/window/Gamepads.h"

#include <SDL.h>

#include "platform/rtl/Program.h"

namespace lumo {

namespace {

struct TButtonPlace {
    SDL_GameControllerButton Button;
    TPadButton Place;
};

constexpr TButtonPlace kButtonPlaces[] = {
    {SDL_CONTROLLER_BUTTON_A, TPadButton::South},
    {SDL_CONTROLLER_BUTTON_B, TPadButton::East},
    {SDL_CONTROLLER_BUTTON_X, TPadButton::West},
    {SDL_CONTROLLER_BUTTON_Y, TPadButton::North},
    {SDL_CONTROLLER_BUTTON_BACK, TPadButton::Back},
    {SDL_CONTROLLER_BUTTON_START, TPadButton::Start},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, TPadButton::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, TPadButton::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, TPadButton::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, TPadButton::Right},
};

} // namespace

uint32_t VirtualKeyFromButton(int32_t button) {
    for (const TButtonPlace& b : kButtonPlaces)
        if (b.Button == button)
            return PadKey(b.Place);
    return 0;
}

int32_t SdlButtonAt(TPadButton place) {
    for (const TButtonPlace& b : kButtonPlaces)
        if (b.Place == place)
            return b.Button;
    return SDL_CONTROLLER_BUTTON_INVALID;
}

TGamepads::~TGamepads() {
    for (const TPad& p : FPads)
        SDL_GameControllerClose(p.Controller);
    FPads.clear();
    if (FStarted)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool TGamepads::Start() {
    if (FStarted)
        return true;
    // Controllers already plugged in arrive as device-added events, like later ones.
    FStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return FStarted;
}

void TGamepads::Add(int32_t deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const TPad& p : FPads)
        if (p.InstanceId == id)
            return; // announced twice (present at start-up): already ours
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (c == nullptr)
        return; // gone again already, or not usable: nothing to take up
    FPads.push_back(TPad{SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)), c});
}

void TGamepads::Remove(int32_t instanceId) {
    for (size_t i = 0; i < FPads.size(); ++i) {
        if (FPads[i].InstanceId != instanceId)
            continue;
        SDL_GameControllerClose(FPads[i].Controller);
        FPads.erase(FPads.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

bool TGamepads::Translate(const SDL_Event& e, UINT& message, uint32_t& key) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        Add(e.cdevice.which);
        return false;
    case SDL_CONTROLLERDEVICEREMOVED:
        Remove(e.cdevice.which);
        return false;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        key = VirtualKeyFromButton(e.cbutton.button);
        if (key == 0)
            return false;
        message = e.type == SDL_CONTROLLERBUTTONDOWN ? WM_KEYDOWN : WM_KEYUP;
        return true;
    default:
        return false;
    }
}

} // namespace lumo
