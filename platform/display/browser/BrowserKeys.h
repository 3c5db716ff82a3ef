#pragma once
// Browser key events in the terms of the form's key handlers: virtual-key codes, as the window
// backend gives them for the same keys. Pure, so that its test needs no browser.
#include <cstdint>
#include <string_view>

// The virtual-key code of a KeyboardEvent from its key (the label under the current layout) and
// code (the position); 0 for a key the game has no code for. Letters follow the label, digits of
// the top row the position, as a Windows keyboard reports them.
uint32_t VirtualKeyFromBrowser(std::string_view key, std::string_view code);

// Enter on either the main block or the keypad (Alt+Enter toggles full screen).
bool IsBrowserEnterKey(std::string_view code);
