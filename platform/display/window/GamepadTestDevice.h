#pragma once
// A game controller for tests, without hardware: SDL's virtual joystick, which SDL presents as a
// game controller with the standard layout. Tests may not include SDL themselves.
#include <cstdint>

#include "platform/rtl/Program.h"

namespace lumo {

namespace windowtest {

using lumo::TPadButton;

class TVirtualPad {
public:
    // Plugs the controller in (SDL's joystick support must be running: an open window display).
    TVirtualPad();
    // Pulls it out.
    ~TVirtualPad();
    TVirtualPad(const TVirtualPad&) = delete;
    TVirtualPad& operator=(const TVirtualPad&) = delete;

    bool Ok() const { return FJoystick != nullptr; }
    // Presses or releases a button; the event arrives when SDL next reads the controllers.
    bool Set(TPadButton button, bool down);
    // Pulls it out now (the destructor then does nothing).
    void Unplug();
    // Announces the plugged-in controller once more, as SDL does for one that was plugged in
    // before its controller support started.
    bool AnnounceAgain();

private:
    void* FJoystick = nullptr;
    int32_t FInstanceId = -1;
};

// The error SDL gave last, for a test's failure message.
const char* LastSdlError();

} // namespace windowtest

} // namespace lumo
