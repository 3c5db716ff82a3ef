#pragma once
// Synthetic input for the window backend's tests, which may not include SDL themselves: SDL's
// key names, modifier bits and events pushed onto SDL's queue as if the user had made them.
#include <cstdint>
#include <initializer_list>

#include "platform/display/DisplayBackend.h"

namespace lumo {

namespace windowtest {

struct TSdlKey {
    int32_t Keycode = 0;
    int32_t Scancode = 0;
};

// A key by SDL's name for it ("Space", "Return", "Left", "A", "1", "F12", "Keypad 5").
TSdlKey KeyByName(const char* name);

enum class TModifier { LeftShift, RightShift, LeftAlt, RightAlt, LeftCtrl, RightCtrl, NumLock };
uint16_t Modifiers(std::initializer_list<TModifier> mods);

// Events for the window whose handle the backend gave; false when SDL refused them.
bool PushKey(HWND window, bool down, const char* name, uint16_t mods = 0, bool repeat = false);
enum class TWindowEvent { Close, Exposed, SizeChanged, FocusLost, FocusGained };
bool PushWindowEvent(HWND window, TWindowEvent event);
bool PushQuit();

// Another window of this process takes the input focus while the object lives: a real focus
// change, as when another program comes to the front. Give it back with GiveFocus.
class TFocusThief {
public:
    TFocusThief();
    ~TFocusThief();
    TFocusThief(const TFocusThief&) = delete;
    TFocusThief& operator=(const TFocusThief&) = delete;
    bool Ok() const { return FWindow != nullptr; }

private:
    void* FWindow = nullptr;
};
void GiveFocus(HWND window);
// Whether the window system says the window has the input focus.
bool HasFocus(HWND window);

} // namespace windowtest

} // namespace lumo
