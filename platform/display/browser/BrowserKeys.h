#pragma once
// Browser key events and gamepad buttons in the terms of the form's key handlers: virtual-key
// codes, as the window backend gives them for the same keys and controller buttons. Pure, so
// that its test needs no browser.
#include <cstdint>
#include <string_view>

#include "platform/display/KeyPolicy.h"

namespace lumo {

// The virtual-key code of a KeyboardEvent from its key (the label under the current layout) and
// code (the position); 0 for a key the game has no code for. Letters follow the label, digits of
// the top row the position, as a Windows keyboard reports them.
uint32_t VirtualKeyFromBrowser(std::string_view key, std::string_view code);

// Enter on either the main block or the keypad (Alt+Enter toggles full screen).
bool IsBrowserEnterKey(std::string_view code);

// The screenshot keys, F8 and Print Screen, by position.
bool IsBrowserScreenshotKey(std::string_view code);

// The key's part in the keys the form never sees (KeyPolicy.h), by position.
TKeyRole KeyRoleFromBrowser(std::string_view code);

// The virtual-key code a button of a pad with the Gamepad API's standard mapping stands for: the
// key the program's facts give the button's place, as the window backend maps a controller; 0 for
// Back (8, below) and the buttons with no place of their own (shoulders, triggers, sticks).
uint32_t VirtualKeyFromPadButton(uint32_t button);

// Back / Select of the standard mapping: a page cannot quit, so it leaves full screen.
constexpr uint32_t kPadLeaveFullscreenButton = 8;

} // namespace lumo
