#pragma once
// SDL key events in the terms of the form's key handlers: virtual-key codes and modifier bits.
#include <cstdint>
#include <vector>

#include "platform/display/DisplayBackend.h"
#include "platform/display/KeyPolicy.h"

namespace lumo {

// The virtual-key code of a key, from SDL's key code (the label under the current layout) and
// scan code (the position); 0 for a key the game has no code for. Letters follow the label,
// digits of the top row the position, as a Windows keyboard reports them.
uint32_t VirtualKeyFromSdl(int32_t keycode, int32_t scancode);

// KEYMOD_* bits of SDL's modifier state (either side of Shift, Alt, Ctrl).
LPARAM KeyModBits(uint16_t sdlMod);

// Enter on either the main block or the keypad (Alt+Enter toggles full screen).
bool IsEnterKey(int32_t keycode);
// The key's part in the keys the form never sees (KeyPolicy.h): Enter, F8 and Print Screen.
TKeyRole KeyRoleFromSdl(int32_t keycode);

// Every virtual-key code VirtualKeyFromSdl can give, each once.
std::vector<uint32_t> MappedVirtualKeys();

} // namespace lumo
