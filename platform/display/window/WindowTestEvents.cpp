#include "platform/display/window/WindowTestEvents.h"

#include <SDL.h>

namespace lumo {

namespace windowtest {

TSdlKey KeyByName(const char* name) {
    TSdlKey key;
    key.Scancode = SDL_GetScancodeFromName(name);
    key.Keycode = SDL_GetKeyFromName(name);
    return key;
}

uint16_t Modifiers(std::initializer_list<TModifier> mods) {
    unsigned bits = 0;
    for (TModifier m : mods) {
        switch (m) {
        case TModifier::LeftShift:
            bits |= KMOD_LSHIFT;
            break;
        case TModifier::RightShift:
            bits |= KMOD_RSHIFT;
            break;
        case TModifier::LeftAlt:
            bits |= KMOD_LALT;
            break;
        case TModifier::RightAlt:
            bits |= KMOD_RALT;
            break;
        case TModifier::LeftCtrl:
            bits |= KMOD_LCTRL;
            break;
        case TModifier::RightCtrl:
            bits |= KMOD_RCTRL;
            break;
        case TModifier::NumLock:
            bits |= KMOD_NUM;
            break;
        }
    }
    return static_cast<uint16_t>(bits);
}

bool PushKey(HWND window, bool down, const char* name, uint16_t mods, bool repeat) {
    const TSdlKey key = KeyByName(name);
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.timestamp = SDL_GetTicks();
    e.key.windowID = static_cast<Uint32>(window);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(key.Scancode);
    e.key.keysym.sym = key.Keycode;
    e.key.keysym.mod = mods;
    return SDL_PushEvent(&e) == 1;
}

bool PushWindowEvent(HWND window, TWindowEvent event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.timestamp = SDL_GetTicks();
    e.window.windowID = static_cast<Uint32>(window);
    switch (event) {
    case TWindowEvent::Close:
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        break;
    case TWindowEvent::Exposed:
        e.window.event = SDL_WINDOWEVENT_EXPOSED;
        break;
    case TWindowEvent::SizeChanged:
        e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        break;
    case TWindowEvent::FocusLost:
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        break;
    case TWindowEvent::FocusGained:
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        break;
    }
    return SDL_PushEvent(&e) == 1;
}

bool PushQuit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    e.quit.timestamp = SDL_GetTicks();
    return SDL_PushEvent(&e) == 1;
}

TFocusThief::TFocusThief() {
    SDL_Window* w = SDL_CreateWindow("focus thief", 0, 0, 64, 64, SDL_WINDOW_BORDERLESS);
    if (w == nullptr)
        return;
    SDL_RaiseWindow(w);
    SDL_SetWindowInputFocus(w);
    FWindow = w;
}

TFocusThief::~TFocusThief() {
    if (FWindow != nullptr)
        SDL_DestroyWindow(static_cast<SDL_Window*>(FWindow));
}

void GiveFocus(HWND window) {
    SDL_Window* w = SDL_GetWindowFromID(static_cast<Uint32>(window));
    if (w == nullptr)
        return;
    SDL_RaiseWindow(w);
    SDL_SetWindowInputFocus(w);
}

bool HasFocus(HWND window) {
    SDL_Window* w = SDL_GetWindowFromID(static_cast<Uint32>(window));
    return w != nullptr && (SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

} // namespace windowtest

} // namespace lumo
