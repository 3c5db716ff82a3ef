#include "platform/display/window/KeyMap.h"

#include <SDL.h>

#include <algorithm>

namespace lumo {

namespace {

struct TKeyCode {
    SDL_Keycode Key;
    uint32_t Vk;
};

// Keys named by their label whatever the layout.
constexpr TKeyCode kNamedKeys[] = {
    {SDLK_BACKSPACE, 8},      {SDLK_TAB, 9},
    {SDLK_RETURN, 13},        {SDLK_KP_ENTER, 13},
    {SDLK_LSHIFT, 16},        {SDLK_RSHIFT, 16},
    {SDLK_LCTRL, 17},         {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},          {SDLK_RALT, 18},
    {SDLK_PAUSE, 19},         {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, 27},        {SDLK_SPACE, 32},
    {SDLK_PAGEUP, 33},        {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},           {SDLK_HOME, 36},
    {SDLK_LEFT, 37},          {SDLK_UP, 38},
    {SDLK_RIGHT, 39},         {SDLK_DOWN, 40},
    {SDLK_PRINTSCREEN, 44},   {SDLK_INSERT, 45},
    {SDLK_DELETE, 46},        {SDLK_KP_0, 96},
    {SDLK_KP_1, 97},          {SDLK_KP_2, 98},
    {SDLK_KP_3, 99},          {SDLK_KP_4, 100},
    {SDLK_KP_5, 101},         {SDLK_KP_6, 102},
    {SDLK_KP_7, 103},         {SDLK_KP_8, 104},
    {SDLK_KP_9, 105},         {SDLK_KP_MULTIPLY, 106},
    {SDLK_KP_PLUS, 107},      {SDLK_KP_MINUS, 109},
    {SDLK_KP_PERIOD, 110},    {SDLK_KP_DIVIDE, 111},
    {SDLK_F1, 112},           {SDLK_F2, 113},
    {SDLK_F3, 114},           {SDLK_F4, 115},
    {SDLK_F5, 116},           {SDLK_F6, 117},
    {SDLK_F7, 118},           {SDLK_F8, 119},
    {SDLK_F9, 120},           {SDLK_F10, 121},
    {SDLK_F11, 122},          {SDLK_F12, 123},
    {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},
};

} // namespace

uint32_t VirtualKeyFromSdl(int32_t keycode, int32_t scancode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return static_cast<uint32_t>(keycode - SDLK_a) + 'A';
    // The top row by position: layouts that put symbols there unshifted still give the digit.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<uint32_t>(scancode - SDL_SCANCODE_1) + '1';
    if (scancode == SDL_SCANCODE_0)
        return '0';
    for (const TKeyCode& k : kNamedKeys)
        if (k.Key == keycode)
            return k.Vk;
    return 0;
}

LPARAM KeyModBits(uint16_t sdlMod) {
    LPARAM bits = 0;
    if ((sdlMod & KMOD_SHIFT) != 0)
        bits |= KEYMOD_SHIFT;
    if ((sdlMod & KMOD_ALT) != 0)
        bits |= KEYMOD_ALT;
    if ((sdlMod & KMOD_CTRL) != 0)
        bits |= KEYMOD_CTRL;
    return bits;
}

bool IsEnterKey(int32_t keycode) {
    return keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER;
}

TKeyRole KeyRoleFromSdl(int32_t keycode) {
    if (IsEnterKey(keycode))
        return TKeyRole::Enter;
    if (keycode == SDLK_F8 || keycode == SDLK_PRINTSCREEN)
        return TKeyRole::Screenshot;
    return TKeyRole::Other;
}

std::vector<uint32_t> MappedVirtualKeys() {
    std::vector<uint32_t> keys;
    for (uint32_t c = 'A'; c <= 'Z'; ++c)
        keys.push_back(c);
    for (uint32_t c = '0'; c <= '9'; ++c)
        keys.push_back(c);
    for (const TKeyCode& k : kNamedKeys)
        if (std::find(keys.begin(), keys.end(), k.Vk) == keys.end())
            keys.push_back(k.Vk);
    return keys;
}

} // namespace lumo
