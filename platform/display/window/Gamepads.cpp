#include "platform/display/window/Gamepads.h"

#include <SDL.h>

namespace lumo {

namespace {

struct TButtonKey {
    SDL_GameControllerButton Button;
    uint32_t Vk;
};

constexpr TButtonKey kButtonKeys[] = {
    {SDL_CONTROLLER_BUTTON_A, VK_SPACE},        {SDL_CONTROLLER_BUTTON_START, VK_SPACE},
    {SDL_CONTROLLER_BUTTON_BACK, VK_ESCAPE},    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, VK_UP},     {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VK_RIGHT},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_DOWN},
};

} // namespace

uint32_t VirtualKeyFromButton(int32_t button) {
    for (const TButtonKey& b : kButtonKeys)
        if (b.Button == button)
            return b.Vk;
    return 0;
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
