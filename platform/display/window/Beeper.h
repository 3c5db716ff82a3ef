#pragma once
// The short beep of the error report: 120 ms of 880 Hz through SDL's audio. The device is opened
// when the first beep is due, so a normal start touches no sound library; a machine without
// sound stays silent, and the sound library's own complaints stay off standard error.
#include <cstdint>
#include <vector>

#include "platform/display/window/SdlHandles.h"

namespace lumo {

class TBeeper {
public:
    void Beep();

private:
    void Open();

    TSdlAudioDevice FDevice;
    bool FTried = false;
    std::vector<int16_t> FSamples;
};

} // namespace lumo
